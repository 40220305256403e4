import type { BreakType } from '../settings';

/** Where the session stands; the session publishes one after every change, once a second while running. */
export interface TimerStatus {
  /** Whole seconds left in the current phase, 0 or more. */
  timeLeft: number;
  /** The type of the next break; carried along, not shown by the tray. */
  nextBreakType: BreakType;
  isPaused: boolean;
  isBreak: boolean;
  /**
   * Present, and true, while a break that came due waits for the user to start it, whether it was
   * announced or is held back because the user is not to be disturbed: it is not running yet (so
   * `isPaused` is true and `isBreak` false), and the tray's Start starts it.
   */
  isBreakWaiting?: boolean;
}

/** What the tray's "Start"/"Pause" and "Skip Break" entries do, as the session registers them. */
export interface TrayHandlers {
  onStartPause(): void | Promise<void>;
  onSkipBreak(): void | Promise<void>;
}
