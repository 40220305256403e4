import { ChevronLeft, ChevronRight } from 'lucide-react';
import { cn } from '../../components/cn';

interface StepNavigationProps {
  stepIndex: number;
  stepCount: number;
  onBack(): void;
  onForward(): void;
}

const chevron = cn(
  'rounded-md p-1 text-neutral-600 outline-none transition-colors hover:text-neutral-900 dark:text-neutral-300 dark:hover:text-white',
  'focus-visible:ring-[3px] focus-visible:ring-ring/50 disabled:pointer-events-none disabled:opacity-50',
);

/** Previous and next exercise around "Step N of M"; each chevron is disabled at its end. */
export function StepNavigation({ stepIndex, stepCount, onBack, onForward }: StepNavigationProps) {
  return (
    <div className="flex items-center justify-center gap-4">
      <button
        type="button"
        aria-label="Previous exercise"
        className={chevron}
        disabled={stepIndex === 0}
        onClick={onBack}
      >
        <ChevronLeft aria-hidden className="size-6" />
      </button>
      <span className="text-sm text-muted-foreground">{`Step ${stepIndex + 1} of ${stepCount}`}</span>
      <button
        type="button"
        aria-label="Next exercise"
        className={chevron}
        disabled={stepIndex === stepCount - 1}
        onClick={onForward}
      >
        <ChevronRight aria-hidden className="size-6" />
      </button>
    </div>
  );
}
