import { memo } from 'react';
import { StatusLine } from './StatusLine';
import { TimeDigits } from './TimeDigits';

export interface TimeDisplayProps {
  /** The remaining time as M:SS. */
  time: string;
  /** What the running phase is about; shown while the timer runs. */
  nextActivity: string;
  isPaused: boolean;
  /** False while nothing of the phase has elapsed and the timer is stopped. */
  isTimerActive: boolean;
}

/** The remaining time in large digits with the status line under it; meant to sit inside `ProgressRing`. */
export const TimeDisplay = memo(function TimeDisplay({
  time,
  nextActivity,
  isPaused,
  isTimerActive,
}: TimeDisplayProps) {
  return (
    // Raised a little above the ring's centre: the status line's two lines reach lower than the
    // digits reach up, and the circle narrows towards its foot.
    <div className="flex flex-col items-center pb-3">
      <TimeDigits time={time} />
      <StatusLine nextActivity={nextActivity} isPaused={isPaused} isTimerActive={isTimerActive} />
    </div>
  );
});
