import { memo } from 'react';
import { PauseIcon, PlayIcon, XIcon } from 'lucide-react';
import { cn } from '../../components/cn';

export interface TimerControlsProps {
  isPaused: boolean;
  /** Whether Cancel is offered: only once something of the phase has elapsed or it runs. */
  showCancel: boolean;
  onStartPause(): void;
  onCancel(): void;
}

// Hover and press scale the buttons; for a user who asks for less motion they stay put.
const pill =
  'flex h-11 flex-1 cursor-pointer items-center justify-center gap-2 rounded-full font-medium outline-none transition focus-visible:ring-[3px] focus-visible:ring-ring/50 motion-safe:hover:scale-105 motion-safe:active:scale-95 [&_svg]:size-5';

/** Start/Pause, and Cancel while there is something to cancel. */
export const TimerControls = memo(function TimerControls({
  isPaused,
  showCancel,
  onStartPause,
  onCancel,
}: TimerControlsProps) {
  return (
    <div className="flex w-64 gap-4 p-4">
      <button
        type="button"
        onClick={onStartPause}
        className={cn(pill, 'bg-blue-600 text-white shadow-md hover:bg-blue-700')}
      >
        {isPaused ? <PlayIcon aria-hidden /> : <PauseIcon aria-hidden />}
        {isPaused ? 'Start' : 'Pause'}
      </button>
      {showCancel && (
        <button
          type="button"
          onClick={onCancel}
          className={cn(
            pill,
            'bg-gray-100 text-gray-600 hover:bg-gray-200 dark:bg-gray-700 dark:text-gray-200 dark:hover:bg-gray-600',
          )}
        >
          <XIcon aria-hidden />
          Cancel
        </button>
      )}
    </div>
  );
});
