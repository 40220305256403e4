import { memo } from 'react';
import { BreakDialog } from './breakDialog';
import { Announcement } from '../components/Announcement';
import { sessionAnnouncement, useSessionController } from './session';
import { CancelSessionDialog, ProgressRing, TimeDisplay, TimerControls } from './view';

/**
 * The main screen: the session of this visit drawn as a ring with the time inside, the controls
 * under it, the "Next: " line near the end of a phase, and the cancel confirmation and the break
 * dialog over it. Leaving the view ends the session.
 *
 * This renders once a second while a phase runs; the pieces are memoised, so a tick redraws
 * only what changed with it.
 */
export function TimerView() {
  const { view, controller } = useSessionController();
  const { isPaused, isTimerActive } = view;
  // Told from the break dialog while it is open: it hides everything behind it from screen readers.
  const announcement = sessionAnnouncement(view);

  return (
    <div className="flex flex-1 items-center justify-center p-6 pb-16">
      <section
        aria-label="Focus timer"
        className="relative flex w-full max-w-md flex-col items-center p-8 duration-300 motion-safe:animate-zoom-in motion-reduce:animate-fade-in"
      >
        <ProgressRing progress={view.progress} color={view.ringColor}>
          <TimeDisplay
            time={view.time}
            nextActivity={isPaused ? '' : view.activityMessage}
            isPaused={isPaused}
            isTimerActive={isTimerActive}
          />
        </ProgressRing>
        {/* The line's place is kept while it is absent, so nothing moves when it comes or goes:
            the buttons stay where the pointer is. Two lines high, for the longest messages, and
            close under the ring, as that place is empty most of the time. */}
        <div className="mt-4 flex h-14 w-full items-center justify-center">
          {view.nextLine !== null && <NextLine text={view.nextLine} />}
        </div>
        {!view.isBreakDialogOpen && <Announcement text={announcement} />}
        <div className="absolute inset-x-0 -bottom-10 flex justify-center">
          <TimerControls
            isPaused={isPaused}
            showCancel={isTimerActive}
            onStartPause={controller.handleStartPause}
            onCancel={controller.openCancelDialog}
          />
        </div>
      </section>
      <CancelSessionDialog
        open={view.isCancelDialogOpen}
        onConfirm={controller.confirmCancel}
        onCancel={controller.closeCancelDialog}
      />
      <BreakDialog
        isOpen={view.isBreakDialogOpen}
        breakType={view.currentBreakType}
        timeLeft={view.timeLeft}
        isBreakActive={view.isBreak}
        onStartBreak={controller.startBreak}
        onSnooze={controller.snooze}
        onSkip={controller.startFocus}
        onClose={controller.startFocus}
        announcement={announcement}
      />
    </div>
  );
}

/** What comes after this phase; it rises into place when it appears and simply goes when it ends. */
const NextLine = memo(function NextLine({ text }: { text: string }) {
  return (
    <p className="text-center text-lg font-medium text-balance text-gray-500 motion-safe:animate-rise-in motion-reduce:animate-fade-in dark:text-gray-400">
      {text}
    </p>
  );
});
