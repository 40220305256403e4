import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { Countdown } from './Countdown';

// The system clock: Vitest's fake timers drive both setInterval and performance.now.
describe('Countdown', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  const snapshot = (countdown: Countdown) => ({
    timeLeft: countdown.timeLeft,
    progress: countdown.progress,
    running: countdown.isRunning,
  });

  it('starts stopped at its initial time with no progress', () => {
    const countdown = new Countdown(1500);
    expect(snapshot(countdown)).toEqual({ timeLeft: 1500, progress: 0, running: false });
    vi.advanceTimersByTime(5000);
    expect(countdown.timeLeft).toBe(1500);
  });

  it('counts 3 → 0, reaches 100 % on the tick that hits 0 and stops only on the tick after', () => {
    const countdown = new Countdown(3);
    countdown.startTimer();
    vi.advanceTimersByTime(999);
    expect(countdown.timeLeft).toBe(3);
    vi.advanceTimersByTime(1);
    expect(countdown.timeLeft).toBe(2);
    expect(countdown.progress).toBeCloseTo(33.333, 3);
    vi.advanceTimersByTime(2000);
    expect(snapshot(countdown)).toEqual({ timeLeft: 0, progress: 100, running: true });
    vi.advanceTimersByTime(1000);
    expect(snapshot(countdown)).toEqual({ timeLeft: 0, progress: 100, running: false });
    expect(vi.getTimerCount()).toBe(0);
  });

  it('started at 0, removes its tick on the first firing without touching progress', () => {
    const countdown = new Countdown(1500);
    countdown.setTimer(0);
    countdown.startTimer();
    expect(countdown.isRunning).toBe(true);
    vi.advanceTimersByTime(1000);
    expect(snapshot(countdown)).toEqual({ timeLeft: 0, progress: 0, running: false });
    expect(vi.getTimerCount()).toBe(0);
  });

  it('keeps one tick when started twice: one decrement per second', () => {
    const countdown = new Countdown(10);
    countdown.startTimer();
    vi.advanceTimersByTime(500);
    countdown.startTimer();
    expect(vi.getTimerCount()).toBe(1);
    vi.advanceTimersByTime(2500);
    expect(countdown.timeLeft).toBe(7);
  });

  it('restarts from a changed initial time while running, measuring progress against it', () => {
    const countdown = new Countdown(1500);
    countdown.startTimer();
    vi.advanceTimersByTime(3000);
    countdown.setInitialTime(300);
    expect(snapshot(countdown)).toEqual({ timeLeft: 300, progress: 0, running: true });
    vi.advanceTimersByTime(1000);
    expect(countdown.timeLeft).toBe(299);
    expect(countdown.progress).toBeCloseTo((1 / 300) * 100, 10);
  });

  it('ignores setting the initial time it already has', () => {
    const countdown = new Countdown(1500);
    countdown.startTimer();
    vi.advanceTimersByTime(2000);
    const listener = vi.fn();
    countdown.subscribe(listener);
    countdown.setInitialTime(1500);
    expect(countdown.timeLeft).toBe(1498);
    expect(listener).not.toHaveBeenCalled();
  });

  it('jumps with setTimer but keeps the reference length for progress and reset', () => {
    const countdown = new Countdown(1500);
    countdown.startTimer();
    countdown.setTimer(300);
    expect(snapshot(countdown)).toEqual({ timeLeft: 300, progress: 0, running: true });
    vi.advanceTimersByTime(1000);
    expect(countdown.timeLeft).toBe(299);
    expect(countdown.progress).toBeCloseTo(((1500 - 299) / 1500) * 100, 10);
    expect(countdown.progress).toBeCloseTo(80.07, 2);

    countdown.resetTimer();
    expect(snapshot(countdown)).toEqual({ timeLeft: 1500, progress: 0, running: false });
    expect(vi.getTimerCount()).toBe(0);
  });

  it('lets an owner begin the next phase on the tick that reached 0, keeping that tick', () => {
    const countdown = new Countdown(2);
    countdown.startTimer();
    countdown.subscribe(() => {
      if (countdown.timeLeft === 0 && countdown.isRunning) {
        countdown.setTimer(5);
        countdown.startTimer();
      }
    });
    vi.advanceTimersByTime(2000);
    expect(snapshot(countdown)).toEqual({ timeLeft: 5, progress: 0, running: true });
    expect(vi.getTimerCount()).toBe(1);
    vi.advanceTimersByTime(1000);
    expect(countdown.timeLeft).toBe(4);
  });

  it('pauses with time and progress kept, and pausing when stopped changes nothing', () => {
    const countdown = new Countdown(100);
    const listener = vi.fn();
    countdown.subscribe(listener);
    countdown.pauseTimer();
    expect(listener).not.toHaveBeenCalled();
    expect(snapshot(countdown)).toEqual({ timeLeft: 100, progress: 0, running: false });

    countdown.startTimer();
    vi.advanceTimersByTime(4000);
    countdown.pauseTimer();
    expect(snapshot(countdown)).toEqual({ timeLeft: 96, progress: 4, running: false });
    vi.advanceTimersByTime(10_000);
    expect(countdown.timeLeft).toBe(96);
  });

  it('forgets the part-second before a pause: after start the next decrement is a full second away', () => {
    const countdown = new Countdown(100);
    countdown.startTimer();
    vi.advanceTimersByTime(1700);
    countdown.pauseTimer();
    expect(countdown.timeLeft).toBe(99);
    countdown.startTimer();
    vi.advanceTimersByTime(999);
    expect(countdown.timeLeft).toBe(99);
    vi.advanceTimersByTime(1);
    expect(countdown.timeLeft).toBe(98);
  });

  it.each([
    ['a reference length of 0', 0, 3, 0],
    ['a jump above the reference length', 2, 5, 0],
    ['a jump below the reference length', 10, 5, 60],
  ])('keeps progress within 0 to 100: %s', (_case, reference, jump, progress) => {
    const countdown = new Countdown(reference);
    countdown.setTimer(jump);
    countdown.startTimer();
    vi.advanceTimersByTime(1000);
    expect(snapshot(countdown)).toEqual({ timeLeft: jump - 1, progress, running: true });
  });

  it('tells subscribers of every change until they unsubscribe, with a fresh state object', () => {
    const countdown = new Countdown(5);
    const listener = vi.fn();
    const unsubscribe = countdown.subscribe(listener);
    const before = countdown.state;
    countdown.startTimer();
    vi.advanceTimersByTime(2000);
    expect(listener).toHaveBeenCalledTimes(3); // start + two ticks
    expect(countdown.state).not.toBe(before);
    unsubscribe();
    countdown.resetTimer();
    expect(listener).toHaveBeenCalledTimes(3);
  });
});
