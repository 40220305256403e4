import type { SessionView } from './sessionView';

/**
 * What a screen reader is told about the session: the phase and, while a phase runs, what it is
 * about, and the "Next: " line once it shows. It changes with the phase and when that line appears,
 * never with the seconds, so each change is announced once.
 */
export function sessionAnnouncement(
  view: Pick<
    SessionView,
    'isBreak' | 'isPaused' | 'isTimerActive' | 'isBreakDialogOpen' | 'timeLeft' | 'activityMessage' | 'nextLine'
  >,
): string {
  if (view.nextLine !== null) return view.nextLine;
  if (view.isBreak) {
    if (!view.isPaused) return `Break time. ${view.activityMessage}`;
    return view.timeLeft === 0 ? 'Break over' : 'Break paused';
  }
  if (!view.isPaused) return `Focus time. ${view.activityMessage}`;
  if (view.isBreakDialogOpen) return 'Time for a break';
  return view.isTimerActive ? 'Focus paused' : 'Ready to focus';
}
