import { XIcon } from 'lucide-react';
import { memo, type KeyboardEvent } from 'react';
import { Announcement } from '../../components/Announcement';
import { Dialog, DialogContent, DialogDescription, DialogTitle } from '../../components/dialog';
import { useSettings, type BreakType } from '../../settings';
import { breakExercises } from '../breakExercises';
import { BreakActions } from './BreakActions';
import { BreakTimeLeft, TimeLeftContext } from './BreakTimeLeft';
import { StepNavigation } from './StepNavigation';
import { useBreakProgress } from './useBreakProgress';

export interface BreakDialogProps {
  isOpen: boolean;
  breakType: BreakType;
  /** The break countdown's remaining whole seconds. */
  timeLeft: number;
  /** The break has started (it may be paused). */
  isBreakActive: boolean;
  onStartBreak(): void;
  onSnooze(): void;
  onSkip(): void;
  onClose(): void;
  /** What screen readers are told of the session while the dialog is open. */
  announcement?: string;
}

/**
 * Walks the user through a break: offers to start, snooze or skip it, shows the current exercise
 * with the time left, and leads back to work. It covers the whole window and closes only
 * through its own buttons: not on Escape, not on a click beside it.
 */
export function BreakDialog({ timeLeft, ...props }: BreakDialogProps) {
  // The time changes every second; the panel only learns whether it has run out.
  return (
    <TimeLeftContext value={timeLeft}>
      <BreakPanel {...props} isTimeUp={timeLeft === 0} />
    </TimeLeftContext>
  );
}

type BreakPanelProps = Omit<BreakDialogProps, 'timeLeft'> & { isTimeUp: boolean };

// The dialog opens while the user may be typing elsewhere: a focused button would take the next
// Space or Enter as a choice. The panel itself takes the focus; Tab leads on to the buttons.
const focusPanel = (event: Event) => {
  event.preventDefault();
  (event.currentTarget as HTMLElement).focus();
};
// Keys pressed in the dialog stay in it: the window's shortcuts (the sidebar's) must not act behind it.
const keepKeysInside = (event: KeyboardEvent) => event.stopPropagation();

const BreakPanel = memo(function BreakPanel({
  isOpen,
  breakType,
  isBreakActive,
  isTimeUp,
  onStartBreak,
  onSnooze,
  onSkip,
  onClose,
  announcement,
}: BreakPanelProps) {
  const { autoFocus } = useSettings().settings;
  const { stepIndex, messageIndex, stepBack, stepForward } = useBreakProgress({ isOpen, breakType, isBreakActive });
  const { icon, steps, motivationalMessages } = breakExercises[breakType];
  const step = steps[stepIndex];

  // Open exactly while the session says so: with no onOpenChange, Escape and clicks beside the
  // panel (which Radix reports as requests to close) change nothing.
  return (
    <Dialog open={isOpen}>
      <DialogContent
        showCloseButton={false}
        overlayClassName="backdrop-blur-[8px] duration-300"
        className="w-4/5 max-w-[min(42rem,calc(100%-2rem))] gap-6 border-none bg-white p-6 duration-300 sm:max-w-[min(42rem,calc(100%-2rem))] dark:bg-neutral-800"
        onKeyDown={keepKeysInside}
        onOpenAutoFocus={focusPanel}
      >
        <div className="flex items-center justify-between gap-4">
          <div className="flex min-w-0 items-center gap-3">
            <span aria-hidden className="text-4xl leading-none">
              {icon}
            </span>
            <DialogTitle className="text-2xl font-bold">{step.title}</DialogTitle>
          </div>
          <button
            type="button"
            aria-label="Close"
            onClick={onClose}
            className="rounded-md text-neutral-400 outline-none transition-colors hover:text-neutral-700 focus-visible:ring-[3px] focus-visible:ring-ring/50 dark:text-neutral-500 dark:hover:text-neutral-200"
          >
            <XIcon aria-hidden className="size-6" />
          </button>
        </div>
        <div className="flex flex-col gap-3">
          <DialogDescription className="text-base text-neutral-700 dark:text-neutral-300">
            {step.description}
          </DialogDescription>
          <BreakTimeLeft />
          <p className="text-center text-sm text-muted-foreground italic">{motivationalMessages[messageIndex]}</p>
        </div>
        <StepNavigation stepIndex={stepIndex} stepCount={steps.length} onBack={stepBack} onForward={stepForward} />
        <BreakActions
          isBreakActive={isBreakActive}
          isTimeUp={isTimeUp}
          autoFocus={autoFocus}
          onStartBreak={onStartBreak}
          onSnooze={onSnooze}
          onSkip={onSkip}
        />
        {announcement !== undefined && <Announcement text={announcement} />}
      </DialogContent>
    </Dialog>
  );
});
