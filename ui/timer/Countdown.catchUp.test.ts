import { describe, expect, it } from 'vitest';
import { Countdown, type CountdownClock } from './Countdown';

// A clock whose time and interval firings the test moves independently, to play a page whose
// timers were throttled or suspended while time went on.
function manualClock() {
  let now = 0;
  let tick: (() => void) | null = null;
  let period = 0;
  const clock: CountdownClock = {
    now: () => now,
    setInterval: (callback, ms) => {
      tick = callback;
      period = ms;
      return 1;
    },
    clearInterval: () => {
      tick = null;
    },
  };
  return {
    clock,
    advance(ms: number) {
      now += ms;
    },
    fire() {
      if (!tick) throw new Error('no tick to fire');
      tick();
    },
    get ticking() {
      return tick !== null;
    },
    /** How far apart the current tick's firings are. */
    get period() {
      return period;
    },
  };
}

describe('Countdown against a late or throttled tick', () => {
  it('takes off every whole second that passed, keeps the remainder and then goes on one per firing', () => {
    const time = manualClock();
    const countdown = new Countdown(1500, time.clock);
    countdown.startTimer();

    time.advance(5400);
    time.fire();
    expect(countdown.timeLeft).toBe(1495);
    expect(countdown.progress).toBeCloseTo((5 / 1500) * 100, 10);

    time.advance(600); // the regular firing: 6 s after start
    time.fire();
    expect(countdown.timeLeft).toBe(1494);

    time.advance(1000);
    time.fire();
    expect(countdown.timeLeft).toBe(1493);
  });

  it('never counts below 0 and still stops on the firing after the one that reached 0', () => {
    const time = manualClock();
    const countdown = new Countdown(3, time.clock);
    countdown.startTimer();

    time.advance(60_000);
    time.fire();
    expect(countdown.timeLeft).toBe(0);
    expect(countdown.progress).toBe(100);
    expect(countdown.isRunning).toBe(true);

    time.advance(1000);
    time.fire();
    expect(countdown.isRunning).toBe(false);
    expect(time.ticking).toBe(false);
  });

  it('takes one second from each early firing and catches up only on seconds not yet taken', () => {
    const time = manualClock();
    const countdown = new Countdown(100, time.clock);
    countdown.startTimer();
    for (let firing = 0; firing < 10; firing++) {
      time.advance(990);
      time.fire();
    }
    expect(countdown.timeLeft).toBe(90); // 9.9 s, but every firing takes a second

    time.advance(5050); // 14.95 s in all: 14 whole seconds
    time.fire();
    expect(countdown.timeLeft).toBe(86);
  });

  it('counts from the start again after a pause, however long the pause was', () => {
    const time = manualClock();
    const countdown = new Countdown(100, time.clock);
    countdown.startTimer();
    time.advance(2500);
    time.fire();
    expect(countdown.timeLeft).toBe(98);
    countdown.pauseTimer();

    time.advance(600_000);
    countdown.startTimer();
    time.advance(1000);
    time.fire();
    expect(countdown.timeLeft).toBe(97);
  });

  it('catches up from a jump made with setTimer while running', () => {
    const time = manualClock();
    const countdown = new Countdown(1500, time.clock);
    countdown.startTimer();
    time.advance(1000);
    time.fire();
    countdown.setTimer(300);

    time.advance(3200);
    time.fire();
    expect(countdown.timeLeft).toBe(297);
  });
});

describe('Countdown ticking at its end only', () => {
  function runningAtEndOnly(length: number) {
    const time = manualClock();
    const countdown = new Countdown(length, time.clock);
    countdown.startTimer();
    time.advance(400);
    countdown.setTicksAtEndOnly(true);
    return { time, countdown };
  }

  it('sleeps until the count reaches 0, stands still meanwhile and catches up when asked', () => {
    const { time, countdown } = runningAtEndOnly(1500);
    expect(time.period).toBe(1_499_600);

    time.advance(600_000);
    expect(countdown.timeLeft).toBe(1500);
    countdown.catchUp();
    expect(countdown.timeLeft).toBe(900);
    expect(countdown.progress).toBeCloseTo(40, 10);

    time.advance(899_600); // the end, as the tick was set
    time.fire();
    expect(countdown.state).toMatchObject({ timeLeft: 0, isRunning: true });
    // As with every-second ticks, it stops on the firing a second after the one that reached 0.
    expect(time.period).toBe(1000);
    time.advance(1000);
    time.fire();
    expect(countdown.state).toMatchObject({ timeLeft: 0, isRunning: false });
    expect(time.ticking).toBe(false);
  });

  it('moves the end when the time left changes, and a pause keeps the time that passed', () => {
    const { time, countdown } = runningAtEndOnly(1500);
    time.advance(10_000);
    countdown.setTimer(300);
    expect(time.period).toBe(299_600);
    countdown.giveBack(100);
    expect(time.period).toBe(399_600);

    time.advance(100_000);
    countdown.pauseTimer();
    expect(countdown.state).toMatchObject({ timeLeft: 300, isRunning: false });
  });

  it('takes the time that passed when it is left and ticks every second again', () => {
    const { time, countdown } = runningAtEndOnly(1500);
    time.advance(61_000);
    countdown.setTicksAtEndOnly(false);
    expect(countdown.timeLeft).toBe(1439);
    expect(time.period).toBe(1000);
    time.advance(1000);
    time.fire();
    expect(countdown.timeLeft).toBe(1438);
  });

  it('leaves a paused countdown where it stood, however long it was hidden', () => {
    const { time, countdown } = runningAtEndOnly(1500);
    time.advance(10_000);
    countdown.pauseTimer();
    time.advance(600_000);
    countdown.setTicksAtEndOnly(false);
    countdown.catchUp();
    expect(countdown.state).toMatchObject({ timeLeft: 1490, isRunning: false });
  });
});
