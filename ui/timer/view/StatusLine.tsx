import { memo } from 'react';

/** What the status line says while nothing of the phase has elapsed, one at random. */
export const idleMessages = [
  "Let's kick things off!",
  'Start strong 💪',
  'Your journey starts here!',
  "Let's make this time count!",
  'Ready when you are!',
  'This is your moment!',
  'No better time than now!',
  'Start small, win big!',
] as const;

const pickIdleMessage = () => idleMessages[Math.floor(Math.random() * idleMessages.length)];

export interface StatusLineProps {
  nextActivity: string;
  isPaused: boolean;
  isTimerActive: boolean;
}

/**
 * The line under the digits: "Paused", the activity of the running phase, or an idle message
 * drawn anew each time the line is drawn. Kept apart from the digits so the once-a-second render
 * passes it by.
 *
 * Its box is as wide as the ring's inner circle is at the box's lower edge, and two lines high for
 * every message, so a long message wraps inside the ring instead of running onto its stroke, and
 * the digits stay where they are whichever message shows.
 */
export const StatusLine = memo(function StatusLine({ nextActivity, isPaused, isTimerActive }: StatusLineProps) {
  const text = !isTimerActive ? pickIdleMessage() : isPaused ? 'Paused' : nextActivity;
  // Dimmed while paused, but only so far that the grey keeps 4.5:1 on the darkest end of the
  // layout's gradient (half opacity would leave it at about 2:1).
  return (
    <p
      data-part="status"
      className="mt-4 flex h-14 w-50 items-center justify-center text-center text-lg text-balance text-gray-600 animate-fade-in duration-500 dark:text-gray-400"
      style={{ opacity: isPaused ? 0.9 : 1 }}
    >
      {text}
    </p>
  );
});
