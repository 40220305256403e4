import { MotionConfig, motion } from 'motion/react';
import { useRef, useState } from 'react';
import { useNavigate } from 'react-router';
import { Button } from '../components/button';
import { cn } from '../components/cn';
import type { BreakType } from '../settings';
import { BreakChoiceCard } from './BreakChoiceCard';
import { breakChoices } from './breakChoices';
import { useOnboarding } from './useOnboarding';

const MotionButton = motion.create(Button);

/**
 * The first-run screen: the user picks the discomforts to work against, which become the break
 * types of the rotation from the next start on.
 */
export function OnboardingScreen() {
  const { completeOnboarding } = useOnboarding();
  const navigate = useNavigate();
  const [selected, setSelected] = useState<BreakType[]>([]);
  // A second press while the writes are on their way would only write the same records again.
  const submitting = useRef(false);
  const canContinue = selected.length > 0;

  const toggle = (type: BreakType) =>
    setSelected((current) => (current.includes(type) ? current.filter((t) => t !== type) : [...current, type]));

  const handleContinue = async () => {
    if (submitting.current) return;
    submitting.current = true;
    try {
      await completeOnboarding(selected);
      navigate('/', { replace: true });
    } catch {
      // The provider has logged it; the user keeps the selection and can press Continue again.
    } finally {
      submitting.current = false;
    }
  };

  return (
    // For a user who asks for less motion, nothing slides or scales; fades stay.
    <MotionConfig reducedMotion="user">
      <main className="flex min-h-svh w-full items-center justify-center bg-background px-6 py-12">
        <motion.div
          initial={{ opacity: 0, y: 20 }}
          animate={{ opacity: 1, y: 0 }}
          transition={{ duration: 0.5, ease: 'easeOut' }}
          className="w-full max-w-2xl"
        >
          <header className="mb-10 text-center">
            <h1 className="text-3xl font-semibold tracking-tight text-balance">Let's personalize your breaks</h1>
            <p className="mt-3 text-base text-muted-foreground">
              Select the areas where you experience discomfort during work
            </p>
          </header>

          <div role="group" aria-label="Areas of discomfort" className="grid grid-cols-1 gap-4 md:grid-cols-3">
            {breakChoices.map((choice) => (
              <BreakChoiceCard
                key={choice.type}
                choice={choice}
                selected={selected.includes(choice.type)}
                onToggle={() => toggle(choice.type)}
              />
            ))}
          </div>

          <MotionButton
            size="lg"
            disabled={!canContinue}
            onClick={handleContinue}
            whileHover={canContinue ? { scale: 1.02 } : undefined}
            whileTap={canContinue ? { scale: 0.98 } : undefined}
            className={cn(
              'mt-8 h-12 w-full rounded-xl text-base font-semibold',
              // A disabled button still shows the not-allowed pointer, so it must still receive the pointer.
              'disabled:pointer-events-auto disabled:opacity-100',
              canContinue
                ? 'cursor-pointer bg-brand text-brand-foreground shadow-md shadow-brand/20 hover:bg-brand/90 focus-visible:ring-brand/40'
                : 'cursor-not-allowed bg-muted text-muted-foreground shadow-none hover:bg-muted',
            )}
          >
            Continue
          </MotionButton>
        </motion.div>
      </main>
    </MotionConfig>
  );
}
