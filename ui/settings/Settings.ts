/** A kind of break, each with its own exercises. */
export type BreakType = 'back' | 'wrist' | 'eyes';

/**
 * Which break types take part in the rotation, in the order the rotation walks them. A type
 * without an entry counts as disabled (a stored record may list fewer than all three).
 */
export type BreakSelection = Partial<Record<BreakType, boolean>>;

/** Everything the user can tune. Durations are whole seconds, 0 or more. */
export interface Settings {
  focusDuration: number;
  breakDuration: number;
  snoozeDuration: number;
  breaks: BreakSelection;
  allowNotifications: boolean;
  autoBreak: boolean;
  autoFocus: boolean;
  /** Whether time away from the computer pauses the focus and can count as a break. */
  awayAware: boolean;
  /** Minutes without input after which the user counts as away; 0 or less stands for 5. */
  awayAfterMinutes: number;
  /** Whether a break that comes due while do-not-disturb is on or a full-screen window is in front waits. */
  holdBreaksWhenBusy: boolean;
  /** Minutes a break waits at most before it is announced anyway; 0 or less stands for 30. */
  holdAtMostMinutes: number;
}

/** The record a first start runs with, and what a reset returns to. */
export const defaultSettings: Readonly<Settings> = Object.freeze({
  focusDuration: 25 * 60,
  breakDuration: 5 * 60,
  snoozeDuration: 5 * 60,
  breaks: Object.freeze({ back: true, wrist: true, eyes: true }),
  allowNotifications: true,
  autoBreak: false,
  autoFocus: true,
  awayAware: true,
  awayAfterMinutes: 5,
  holdBreaksWhenBusy: true,
  holdAtMostMinutes: 30,
});
