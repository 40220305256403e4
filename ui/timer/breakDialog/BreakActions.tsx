import { Clock, Play, X, type LucideIcon } from 'lucide-react';
import { memo } from 'react';
import { Button } from '../../components/button';
import { cn } from '../../components/cn';
import { Tooltip, TooltipContent, TooltipProvider, TooltipTrigger } from '../../components/tooltip';

export interface BreakActionsProps {
  isBreakActive: boolean;
  /** The break countdown has reached 0. */
  isTimeUp: boolean;
  /** Focus follows the break by itself, so nothing needs pressing at its end. */
  autoFocus: boolean;
  onStartBreak(): void;
  onSnooze(): void;
  onSkip(): void;
}

type ActionName = 'startBreak' | 'snooze' | 'skipBreak' | 'returnToWork' | 'startFocus';

/** The buttons of the moment, top to bottom. */
function actionsFor({ isBreakActive, isTimeUp, autoFocus }: BreakActionsProps): ActionName[] {
  if (!isBreakActive) return ['startBreak', 'snooze', 'skipBreak'];
  if (!isTimeUp) return ['returnToWork'];
  return autoFocus ? [] : ['startFocus'];
}

// Grows under the pointer and gives a little when pressed; still for a user who asks for less motion.
const springy = 'motion-safe:hover:scale-[1.02] motion-safe:active:scale-[0.98]';
const wide = 'h-11 w-full text-base';

const looks: Record<
  Exclude<ActionName, 'returnToWork'>,
  { label: string; icon: LucideIcon; className: string; call: 'onStartBreak' | 'onSnooze' | 'onSkip' }
> = {
  startBreak: {
    label: 'Start Break',
    icon: Play,
    call: 'onStartBreak',
    className: cn(wide, springy, 'bg-brand text-brand-foreground hover:bg-brand/90'),
  },
  snooze: {
    label: 'Snooze',
    icon: Clock,
    call: 'onSnooze',
    className: cn(
      wide,
      springy,
      'bg-neutral-100 text-neutral-700 hover:bg-neutral-200 dark:bg-neutral-700 dark:text-neutral-200 dark:hover:bg-neutral-600',
    ),
  },
  skipBreak: {
    label: 'Skip Break',
    icon: X,
    call: 'onSkip',
    className: cn(
      wide,
      springy,
      'bg-red-100 text-red-800 hover:bg-red-200 dark:bg-red-950 dark:text-red-300 dark:hover:bg-red-900',
    ),
  },
  startFocus: {
    label: 'Start Focus',
    icon: Play,
    call: 'onSkip',
    className: cn(
      wide,
      'bg-green-100 text-green-700 hover:bg-green-200 dark:bg-green-950 dark:text-green-300 dark:hover:bg-green-900',
      'animate-fade-in duration-500',
    ),
  },
};

/**
 * The action area: before the break Start Break, Snooze and Skip Break; during it the quiet way
 * back to work; after it, when focus does not start by itself, Start Focus.
 */
export const BreakActions = memo(function BreakActions(props: BreakActionsProps) {
  return (
    <div className="flex flex-col items-center gap-3">
      {actionsFor(props).map((name) => {
        if (name === 'returnToWork') return <ReturnToWork key={name} onSkip={props.onSkip} />;
        const { label, icon: Icon, className, call } = looks[name];
        return (
          <Button key={name} className={className} onClick={props[call]}>
            <Icon aria-hidden />
            {label}
          </Button>
        );
      })}
    </div>
  );
});

function ReturnToWork({ onSkip }: { onSkip(): void }) {
  return (
    <TooltipProvider>
      <Tooltip>
        <TooltipTrigger asChild>
          <Button
            variant="ghost"
            className={cn(
              springy,
              'text-neutral-500 hover:bg-transparent hover:text-neutral-700 dark:text-neutral-400 dark:hover:bg-transparent dark:hover:text-neutral-200',
            )}
            onClick={onSkip}
          >
            Return to Work
          </Button>
        </TooltipTrigger>
        <TooltipContent side="bottom">Back already? 😯</TooltipContent>
      </Tooltip>
    </TooltipProvider>
  );
}
