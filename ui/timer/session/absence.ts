import type { PresenceChange } from '../../bridge';
import { absenceStart, countsAsBreak } from './away';

/** What the user is asked to come back to after being away. */
type HeldFocus =
  /**
   * A focus paused as of the start of the absence; it runs on when the user is back. It keeps the
   * time left and the moment when it was paused, to give back what the absence took before that.
   */
  | { kind: 'paused'; timeLeft: number; at: number }
  /** A focus that was due to start by itself while the user was away; it starts when they're back. */
  | { kind: 'waiting' };

/** Where the session stands as a presence change reaches it, as far as the change's outcome depends on it. */
export interface AbsenceContext {
  /** Seconds left of the focus (or snooze) running now; null when none runs. */
  runningFocusLeft: number | null;
  /** The focus ended and its break waits to be taken. */
  isBreakDue: boolean;
  /** A break's length in seconds: time away as long counts as one. */
  breakDuration: number;
}

/** What the session does about the user's leaving or return. */
export type AbsenceOutcome =
  | { kind: 'none' }
  /** The focus stands paused where it stood when the absence began: `timeLeft` seconds left. */
  | { kind: 'pause-focus'; timeLeft: number }
  /** The paused focus runs on. */
  | { kind: 'resume-focus' }
  /** The focus that waited for the user starts. */
  | { kind: 'start-focus' }
  /** The paused focus ran until the user left, and the `seconds` away were its break. */
  | { kind: 'focus-became-break'; seconds: number }
  /** The break due was taken away from the computer, `seconds` long. */
  | { kind: 'due-break-taken'; seconds: number };

const none: AbsenceOutcome = { kind: 'none' };

/**
 * The user's absence as the session believes it, from the host's reports and the user's own
 * actions, and what is held for their return. Reports come from several sources, late, repeated
 * or out of order; each is taken for what it says about a moment.
 */
export class Absence {
  readonly #wallClock: () => number;
  /** The absence under way as reported, its start as believed; null while the user is here. */
  #current: { since: number } | null = null;
  /** When the user last came back: a report of an absence that began before then is stale. */
  #lastReturn = -Infinity;
  /** A focus held for the user's return, until they're back or act themselves. */
  #held: HeldFocus | null = null;

  constructor(wallClock: () => number) {
    this.#wallClock = wallClock;
  }

  get isUnderWay(): boolean {
    return this.#current !== null;
  }

  /** Whether a focus waits for the user's return, paused or due to start. */
  get holdsFocus(): boolean {
    return this.#held !== null;
  }

  /** The host says the user left or came back. */
  report(change: PresenceChange, context: AbsenceContext): AbsenceOutcome {
    const now = this.#wallClock();
    const since = absenceStart(change.since, now);
    return change.state === 'away' ? this.#left(since, now, context) : this.#returned(since, now, context);
  }

  /** Whoever acts is here, whatever the host last said; what was held for their return is theirs now. */
  userActed(): void {
    if (this.#current) this.#lastReturn = this.#wallClock();
    this.#current = null;
    this.#held = null;
  }

  /** Away time no longer matters: what was held for the user goes on as if they were back. */
  forget(): AbsenceOutcome {
    return this.#end(null, false);
  }

  /** A focus due to start by itself while the user is away waits, ready, for their return. */
  holdDueFocus(): void {
    this.#held = { kind: 'waiting' };
  }

  #left(since: number, now: number, { runningFocusLeft }: AbsenceContext): AbsenceOutcome {
    if (since < this.#lastReturn) return none; // it ended before the user's last return
    if (this.#current) {
      // Another source saw the absence begin earlier: the focus gives back the difference too.
      if (since >= this.#current.since) return none;
      this.#current.since = since;
      return this.#held?.kind === 'paused' ? pausedAsOf(this.#held, since) : none;
    }
    this.#current = { since };
    if (runningFocusLeft === null) return none;
    this.#held = { kind: 'paused', timeLeft: runningFocusLeft, at: now };
    return pausedAsOf(this.#held, since);
  }

  /**
   * A return with no absence known (a repeated report, or one that overtook the report of its
   * absence) changes nothing, but still marks the user as here from now on.
   */
  #returned(since: number, now: number, { isBreakDue, breakDuration }: AbsenceContext): AbsenceOutcome {
    this.#lastReturn = now;
    if (!this.#current) return none;
    const start = Math.min(since, this.#current.since);
    return this.#end(countsAsBreak(start, now, breakDuration) ? (now - start) / 1000 : null, isBreakDue);
  }

  /**
   * The user is back (or away time no longer matters). After an absence as long as a break
   * (`breakSeconds` away, null for a shorter one), a paused focus starts afresh as after a break,
   * and a break due counts as taken; otherwise a paused focus runs on. A focus that waited for the
   * user starts.
   */
  #end(breakSeconds: number | null, isBreakDue: boolean): AbsenceOutcome {
    const held = this.#held?.kind;
    this.#current = null;
    this.#held = null;
    if (held === 'paused' && breakSeconds !== null) return { kind: 'focus-became-break', seconds: breakSeconds };
    if (held === 'paused') return { kind: 'resume-focus' };
    if (held === 'waiting') return { kind: 'start-focus' };
    if (breakSeconds !== null && isBreakDue) return { kind: 'due-break-taken', seconds: breakSeconds };
    return none;
  }
}

/** The paused focus as it stood when the absence began at `since`. */
function pausedAsOf({ timeLeft, at }: { timeLeft: number; at: number }, since: number): AbsenceOutcome {
  return { kind: 'pause-focus', timeLeft: timeLeft + Math.floor((at - since) / 1000) };
}
