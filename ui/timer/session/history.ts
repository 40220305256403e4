import type { HistoryEvent } from '../../bridge';
import type { BreakType } from '../../settings';

/** An event of the history before it is dated. */
export type SessionEvent = Omit<HistoryEvent, 'when'>;

/** Where a session stands, as far as its history is concerned. */
export type StandingPhase =
  /** Nothing under way: ready, or a break over that waits for the next focus. */
  | { kind: 'idle' }
  | { kind: 'focus'; planned: number; elapsed: number }
  /** The focus is over and its break waits to be taken (in the dialog, or held back). */
  | { kind: 'break-due'; breakType: BreakType; planned: number }
  | { kind: 'break'; breakType: BreakType; planned: number; elapsed: number };

/** What the session knows at a moment, from which its standing follows. */
export interface SessionMoment {
  isBreak: boolean;
  isBreakDue: boolean;
  isRunning: boolean;
  breakType: BreakType;
  /** The length of the phase on the countdown. */
  initialTime: number;
  timeLeft: number;
  /** The length a break due will have. */
  breakDuration: number;
}

/** How a phase under way comes to an end before its time. */
export type Interruption = 'cancel' | 'skip' | 'snooze' | 'start-break';

/** The host keeps at most a day for each length. */
const MOST_SECONDS = 86_400;
const seconds = (value: number) => Math.min(MOST_SECONDS, Math.max(0, Math.round(value)));

const event = (
  what: SessionEvent['what'],
  breakType: BreakType | null,
  planned: number,
  actual: number,
): SessionEvent => ({ what, breakType, plannedSeconds: seconds(planned), actualSeconds: seconds(actual) });

export function standingOf(moment: SessionMoment): StandingPhase {
  const { isBreak, isBreakDue, isRunning, breakType, initialTime: planned, timeLeft } = moment;
  const elapsed = Math.max(0, planned - timeLeft);
  // A break at 0 has ended, and was recorded as completed then.
  if (isBreak) return timeLeft > 0 ? { kind: 'break', breakType, planned, elapsed } : { kind: 'idle' };
  if (isBreakDue) return { kind: 'break-due', breakType, planned: moment.breakDuration };
  return isRunning || elapsed > 0 ? { kind: 'focus', planned, elapsed } : { kind: 'idle' };
}

/** A focus (or snooze) of `length` seconds that ran to its end. */
export const focusCompletedEvent = (length: number): SessionEvent => event('focus-completed', null, length, length);

/** A break of `length` seconds that ran to its end. */
export const breakCompletedEvent = (breakType: BreakType, length: number): SessionEvent =>
  event('break-completed', breakType, length, length);

/**
 * What becomes of the phase under way when the user acts before it ends. A focus cut short,
 * whatever cut it, is a cancelled focus with the seconds it ran. A break due or under way that the
 * user snoozes is snoozed; one they skip, end early or cancel is skipped, with the seconds it ran
 * (none for one never started). Starting the break that is due, or the one already under way,
 * ends nothing.
 */
export function interruptedEvent(standing: StandingPhase, by: Interruption): SessionEvent | null {
  switch (standing.kind) {
    case 'idle':
      return null;
    case 'focus':
      return event('focus-cancelled', null, standing.planned, standing.elapsed);
    case 'break-due':
    case 'break': {
      if (by === 'start-break') return null;
      const elapsed = standing.kind === 'break' ? standing.elapsed : 0;
      return event(by === 'snooze' ? 'break-snoozed' : 'break-skipped', standing.breakType, standing.planned, elapsed);
    }
  }
}

export const breakStartedEvent = (breakType: BreakType, planned: number): SessionEvent =>
  event('break-started', breakType, planned, 0);

/** Time away as long as a break, counted as the break of `breakType`. */
export const naturalBreakEvent = (breakType: BreakType, planned: number, awaySeconds: number): SessionEvent =>
  event('natural-break', breakType, planned, awaySeconds);
