import type { Settings } from '../../settings';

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
