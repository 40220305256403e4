import { Check } from 'lucide-react';
import { AnimatePresence, motion } from 'motion/react';
import { useId } from 'react';
import { cn } from '../components/cn';
import type { BreakChoice } from './breakChoices';

interface BreakChoiceCardProps {
  choice: BreakChoice;
  selected: boolean;
  onToggle(): void;
}

/**
 * A card-shaped toggle button for one discomfort. Its accessible name is the title alone, the
 * description is read as its description, and `aria-pressed` tells whether it is chosen.
 */
export function BreakChoiceCard({ choice, selected, onToggle }: BreakChoiceCardProps) {
  const titleId = useId();
  const descriptionId = useId();
  const Icon = choice.icon;

  return (
    <motion.button
      type="button"
      aria-pressed={selected}
      aria-labelledby={titleId}
      aria-describedby={descriptionId}
      onClick={onToggle}
      whileHover={{ scale: 1.02 }}
      whileTap={{ scale: 0.98 }}
      className={cn(
        'relative flex h-full flex-col items-start gap-4 rounded-xl border-2 bg-card p-6 text-left text-card-foreground shadow-sm',
        'cursor-pointer outline-none transition-colors duration-200 focus-visible:ring-[3px] focus-visible:ring-brand/40',
        selected ? 'border-brand bg-brand/10' : 'border-border hover:border-brand/40',
      )}
    >
      <span
        className={cn(
          'flex size-11 items-center justify-center rounded-lg transition-colors duration-200',
          selected ? 'bg-brand text-brand-foreground' : 'bg-brand/10 text-brand',
        )}
      >
        <Icon aria-hidden className="size-5" />
      </span>
      <span className="flex flex-col gap-1.5">
        <span id={titleId} className="text-base font-semibold">
          {choice.title}
        </span>
        <span id={descriptionId} className="text-sm leading-relaxed text-muted-foreground">
          {choice.description}
        </span>
      </span>
      <AnimatePresence>
        {selected && (
          <motion.span
            aria-hidden
            initial={{ scale: 0 }}
            animate={{ scale: 1 }}
            exit={{ scale: 0 }}
            transition={{ type: 'spring', stiffness: 500, damping: 25 }}
            className="absolute -top-2.5 -right-2.5 flex size-6 items-center justify-center rounded-full bg-brand text-brand-foreground shadow-md ring-4 ring-background"
          >
            <Check className="size-3.5" strokeWidth={3} />
          </motion.span>
        )}
      </AnimatePresence>
    </motion.button>
  );
}
