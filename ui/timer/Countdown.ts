import { Listeners } from '../components/listeners';

/** What the countdown needs from its surroundings; tests hand in fakes. */
export interface CountdownClock {
  /** Monotonic milliseconds: unaffected by changes of the wall clock. */
  now(): number;
  setInterval(callback: () => void, ms: number): unknown;
  clearInterval(handle: unknown): void;
}

export const systemClock: CountdownClock = {
  now: () => performance.now(),
  setInterval: (callback, ms) => setInterval(callback, ms),
  clearInterval: (handle) => clearInterval(handle as ReturnType<typeof setInterval>),
};

export interface CountdownState {
  /** Whole seconds still to count, never below 0. */
  timeLeft: number;
  /** Elapsed share of the reference length in percent, 0 to 100, with its fraction. */
  progress: number;
  /** Whether the tick exists. */
  isRunning: boolean;
}

const TICK_MS = 1000;

const wholeSeconds = (seconds: number) => Math.max(0, Math.floor(seconds));

/**
 * A countdown of whole seconds with a repeating one-second tick.
 *
 * The reference length (what `progress` is measured against and `resetTimer` returns to)
 * follows `initialTime` only; `setTimer` moves `timeLeft` without touching it. A tick that
 * finds 0 removes itself, so the tick that reaches 0 leaves the countdown running for one more
 * second: owners see the end of a phase as `timeLeft` becoming 0.
 *
 * Time is measured, not counted. Browsers fire intervals late when the page is hidden,
 * throttled or the machine sleeps, and counting firings would let a break end minutes late
 * while the window sits in the tray. So each firing takes off every whole second that really
 * passed since the last decrement on the monotonic clock (at least one, never below 0) and
 * keeps the sub-second remainder for the next firing, which keeps long runs free of drift.
 * With regular firings that is exactly one second each.
 *
 * While nobody watches the seconds (the window hidden in the tray), `setTicksAtEndOnly` lets a
 * running countdown sleep until the moment it reaches 0 instead of waking every second. Its
 * values then stand still in between; `catchUp` brings them up to the time that really passed,
 * and leaving that mode does so at once.
 */
export class Countdown {
  readonly #clock: CountdownClock;
  readonly #listeners = new Listeners();
  #initialTime: number;
  #referenceLength: number;
  #tick: unknown = null;
  #atEndOnly = false;
  /** Monotonic time up to which seconds have been taken off `timeLeft`. */
  #countedUntil = 0;
  #state: CountdownState;

  constructor(initialTime: number, clock: CountdownClock = systemClock) {
    this.#clock = clock;
    this.#initialTime = wholeSeconds(initialTime);
    this.#referenceLength = this.#initialTime;
    this.#state = { timeLeft: this.#initialTime, progress: 0, isRunning: false };
  }

  get initialTime(): number {
    return this.#initialTime;
  }
  get timeLeft(): number {
    return this.#state.timeLeft;
  }
  get progress(): number {
    return this.#state.progress;
  }
  get isRunning(): boolean {
    return this.#state.isRunning;
  }
  /** The current values as one object that is replaced, never changed, on every change. */
  get state(): CountdownState {
    return this.#state;
  }

  /** Calls `listener` after every change; answers a function that stops it. */
  subscribe(listener: () => void): () => void {
    return this.#listeners.add(listener);
  }

  /** A new length for the phase restarts the count from it; the same length changes nothing. */
  setInitialTime(seconds: number): void {
    const length = wholeSeconds(seconds);
    if (length === this.#initialTime) return;
    this.catchUp();
    this.#initialTime = length;
    this.#referenceLength = length;
    this.#update({ timeLeft: length, progress: 0 });
    this.#retime();
  }

  startTimer(): void {
    if (this.#tick !== null) return;
    // The first decrement is a full second away: a pause forgets the part-second before it.
    this.#countedUntil = this.#clock.now();
    this.#startTick();
    this.#update({ isRunning: true });
  }

  pauseTimer(): void {
    if (this.#tick === null) return;
    this.catchUp();
    this.#removeTick();
    this.#update({ isRunning: false });
  }

  resetTimer(): void {
    this.#removeTick();
    this.#update({ timeLeft: this.#referenceLength, progress: 0, isRunning: false });
  }

  /** Jumps to `seconds` left; a running countdown counts on from there. */
  setTimer(seconds: number): void {
    this.catchUp();
    this.#update({ timeLeft: wholeSeconds(seconds), progress: 0 });
    this.#retime();
  }

  /** Gives `seconds` back to the count, up to the reference length; progress follows. */
  giveBack(seconds: number): void {
    this.catchUp();
    const left = Math.min(this.#referenceLength, this.#state.timeLeft + wholeSeconds(seconds));
    this.#update({ timeLeft: left, progress: this.#progressAt(left) });
    this.#retime();
  }

  /**
   * With `atEndOnly`, a running countdown wakes only when it reaches 0 (and a second later, to
   * stop); without, every second again, after catching up with the time that passed meanwhile.
   */
  setTicksAtEndOnly(atEndOnly: boolean): void {
    if (atEndOnly === this.#atEndOnly) return;
    this.#atEndOnly = atEndOnly;
    if (!atEndOnly) this.catchUp();
    if (this.#tick !== null) this.#startTick();
  }

  /**
   * Takes off the whole seconds that passed since the last one taken, as a firing would; a
   * countdown that stands still has nothing to catch up.
   */
  catchUp(): void {
    const passed = this.#secondsPassed();
    if (this.#tick !== null && passed > 0 && this.#state.timeLeft > 0) this.#takeOff(passed);
  }

  #onTick(): void {
    const { timeLeft } = this.#state;
    if (timeLeft <= 0) {
      this.#removeTick();
      this.#update({ isRunning: false });
      return;
    }
    this.#takeOff(Math.max(1, this.#secondsPassed()));
    this.#retime();
  }

  /** Whole seconds since the last one taken off. */
  #secondsPassed(): number {
    return Math.floor((this.#clock.now() - this.#countedUntil) / TICK_MS);
  }

  #takeOff(passed: number): void {
    const { timeLeft } = this.#state;
    const seconds = Math.min(passed, timeLeft);
    // The mark moves by exactly the seconds taken, so an early firing (which still takes its
    // second) is not counted twice when a later firing catches up.
    this.#countedUntil += seconds * TICK_MS;
    const left = timeLeft - seconds;
    this.#update({ timeLeft: left, progress: this.#progressAt(left) });
  }

  /** While ticking at the end only, a change of the time left moves the end. */
  #retime(): void {
    if (this.#atEndOnly && this.#tick !== null) this.#startTick();
  }

  #startTick(): void {
    this.#removeTick();
    this.#tick = this.#clock.setInterval(() => this.#onTick(), this.#tickPeriod());
  }

  /** A second; while ticking at the end only, the time until the count reaches 0. */
  #tickPeriod(): number {
    const { timeLeft } = this.#state;
    if (!this.#atEndOnly || timeLeft === 0) return TICK_MS;
    return Math.max(0, timeLeft * TICK_MS - (this.#clock.now() - this.#countedUntil));
  }

  /** Elapsed share of the reference length; a jump above it (setTimer) reads as no progress. */
  #progressAt(left: number): number {
    const reference = this.#referenceLength;
    if (reference === 0) return 0;
    return Math.min(100, Math.max(0, ((reference - left) / reference) * 100));
  }

  #removeTick(): void {
    if (this.#tick === null) return;
    this.#clock.clearInterval(this.#tick);
    this.#tick = null;
  }

  #update(change: Partial<CountdownState>): void {
    this.#state = { ...this.#state, ...change };
    this.#listeners.notify();
  }
}
