import type { Settings } from '../../settings';

/** What the user is asked to come back to after being away. */
export type HeldFocus =
  /**
   * A focus paused as of the start of the absence; it runs on when the user is back. It keeps the
   * time left and the moment when it was paused, to give back what the absence took before that.
   */
  | { kind: 'paused'; timeLeft: number; at: number }
  /** A focus that was due to start by itself while the user was away; it starts when they're back. */
  | { kind: 'waiting' };

/** Away time longer than this much is treated as "since" being unusable. */
const LONGEST_ABSENCE_MS = 366 * 24 * 3600 * 1000;

/** The idle time the host watches for: the setting in whole seconds, 0 or less meaning 5 minutes. */
export function idleSecondsFor({ awayAfterMinutes }: Settings): number {
  const minutes = Number.isFinite(awayAfterMinutes) && awayAfterMinutes > 0 ? awayAfterMinutes : 5;
  // The host takes 1 minute to 1 day.
  return Math.min(86_400, Math.max(60, Math.round(minutes * 60)));
}

/**
 * When an absence reported as beginning at `since` began, as far as this session believes it: a
 * moment in the future is now, and one beyond any plausible absence (a clock reset, a broken
 * source) is now too, so it can't turn into hours of given-back focus or a break.
 */
export function absenceStart(since: number, now: number): number {
  if (since > now || now - since > LONGEST_ABSENCE_MS) return now;
  return since;
}

/** Whether time away from `since` to `now` was as long as a break: then it counts as one. */
export function countsAsBreak(since: number, now: number, breakSeconds: number): boolean {
  return now - since >= breakSeconds * 1000;
}
