import type { Settings } from '../../settings';
import type { CountdownClock } from '../Countdown';

/**
 * How long a break waits at most, in whole seconds: the setting in minutes, 0 or less meaning 30.
 * A day at most: beyond that a timer's delay would overflow and fire at once.
 */
export function holdLimitSeconds({ holdAtMostMinutes }: Settings): number {
  const minutes = Number.isFinite(holdAtMostMinutes) && holdAtMostMinutes > 0 ? holdAtMostMinutes : 30;
  return Math.min(86_400, Math.max(1, Math.round(minutes * 60)));
}

/**
 * A break that came due while the user asked not to be disturbed, kept back until it is
 * announced, and the deadline at which it is announced anyway. The deadline is a timer of its
 * own on the session's clock, not a phase of the countdown: it has to fire while the page is
 * hidden and the countdown sleeps until the end of a phase that isn't running.
 */
export class BreakHold {
  readonly #clock: CountdownClock;
  readonly #onDeadline: () => void;
  #deadline: unknown = null;

  constructor(clock: CountdownClock, onDeadline: () => void) {
    this.#clock = clock;
    this.#onDeadline = onDeadline;
  }

  get isHolding(): boolean {
    return this.#deadline !== null;
  }

  /** Holds a break for at most `seconds`; a hold under way starts over. */
  hold(seconds: number): void {
    this.release();
    this.#deadline = this.#clock.setInterval(() => {
      this.release();
      this.#onDeadline();
    }, seconds * 1000);
  }

  /** Lets go of the break (it is announced, or the user dealt with it); the deadline is dropped. */
  release(): void {
    if (this.#deadline === null) return;
    this.#clock.clearInterval(this.#deadline);
    this.#deadline = null;
  }
}
