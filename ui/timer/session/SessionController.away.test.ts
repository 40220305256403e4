import { describe, expect, it } from 'vitest';
import type { Settings } from '../../settings';
import { runOnFakeTimers } from '../../test/sessionSurroundings';
import { away, leave, present, reach, session, type Session } from './sessionTestSupport';

// Focus 100 s, break 60 s, snooze 30 s; the rotation runs back → wrist → eyes.

const summary = (s: Session) => {
  const { time, isPaused, isBreak, isBreakDialogOpen, currentBreakType } = s.view();
  return { time, isPaused, isBreak, isBreakDialogOpen, currentBreakType };
};

describe('SessionController while the user is away', () => {
  runOnFakeTimers();

  // Each state is reached first (Focusing: 10 s into the focus, 1:30 left; OnBreak: 10 s into the
  // break, 0:50 left); then the user is away for `awaySeconds`, of which `noticedAfter` passed
  // before the host said so.
  it.each<{
    case: string;
    state: keyof typeof reach;
    settings?: Partial<Settings>;
    awaySeconds: number;
    noticedAfter?: number;
    whileAway: Partial<ReturnType<typeof summary>>;
    after: ReturnType<typeof summary>;
    announced?: string[];
  }>([
    {
      case: 'a focus pauses while the user is away and runs on from there',
      state: 'Focusing',
      awaySeconds: 59,
      whileAway: { time: '1:30', isPaused: true },
      after: { time: '1:30', isPaused: false, isBreak: false, isBreakDialogOpen: false, currentBreakType: 'back' },
    },
    {
      case: 'idle time before the host noticed is given back to the focus',
      state: 'Focusing',
      awaySeconds: 50,
      noticedAfter: 20,
      whileAway: { time: '1:30', isPaused: true },
      after: { time: '1:30', isPaused: false, isBreak: false, isBreakDialogOpen: false, currentBreakType: 'back' },
    },
    {
      case: 'away exactly a break long is a natural break: a full focus runs, the rotation moves on',
      state: 'Focusing',
      awaySeconds: 60,
      whileAway: { time: '1:30', isPaused: true },
      after: { time: '1:40', isPaused: false, isBreak: false, isBreakDialogOpen: false, currentBreakType: 'wrist' },
      announced: ['welcome back'],
    },
    {
      case: 'a natural break counts from when the absence began, not from when it was noticed',
      state: 'Focusing',
      awaySeconds: 65,
      noticedAfter: 50,
      whileAway: { time: '1:30', isPaused: true },
      after: { time: '1:40', isPaused: false, isBreak: false, isBreakDialogOpen: false, currentBreakType: 'wrist' },
      announced: ['welcome back'],
    },
    {
      case: 'a snooze pauses and runs on like a focus',
      state: 'Snoozing',
      awaySeconds: 30,
      whileAway: { time: '0:20', isPaused: true },
      after: { time: '0:20', isPaused: false, isBreak: false, isBreakDialogOpen: false, currentBreakType: 'wrist' },
    },
    {
      case: 'back from a natural break during a snooze, a full focus runs',
      state: 'Snoozing',
      awaySeconds: 90,
      whileAway: { time: '0:20', isPaused: true },
      after: { time: '1:40', isPaused: false, isBreak: false, isBreakDialogOpen: false, currentBreakType: 'eyes' },
      announced: ['welcome back'],
    },
    {
      case: 'a break runs to its end; the focus due after it waits for the user',
      state: 'OnBreak',
      awaySeconds: 120,
      whileAway: { time: '0:50', isPaused: false, isBreak: true },
      after: { time: '1:40', isPaused: false, isBreak: false, isBreakDialogOpen: false, currentBreakType: 'wrist' },
      announced: ['focus'],
    },
    {
      case: 'a break back from before its end just goes on',
      state: 'OnBreak',
      awaySeconds: 30,
      whileAway: { time: '0:50', isPaused: false, isBreak: true },
      after: { time: '0:20', isPaused: false, isBreak: true, isBreakDialogOpen: true, currentBreakType: 'wrist' },
    },
    {
      case: 'a break with autoFocus off ends as always and waits for Start Focus',
      state: 'OnBreak',
      settings: { autoFocus: false },
      awaySeconds: 120,
      whileAway: { time: '0:50', isBreak: true },
      after: { time: '0:00', isPaused: true, isBreak: true, isBreakDialogOpen: true, currentBreakType: 'wrist' },
      announced: ['focus'],
    },
    {
      case: 'a break due counts as taken after an absence as long as a break; a focus runs',
      state: 'BreakDue',
      awaySeconds: 60,
      whileAway: { time: '1:00', isPaused: true, isBreakDialogOpen: true },
      after: { time: '1:40', isPaused: false, isBreak: false, isBreakDialogOpen: false, currentBreakType: 'wrist' },
    },
    {
      case: 'a break due counted as taken with autoFocus off leaves the focus ready',
      state: 'BreakDue',
      settings: { autoFocus: false },
      awaySeconds: 600,
      whileAway: { isBreakDialogOpen: true },
      after: { time: '1:40', isPaused: true, isBreak: false, isBreakDialogOpen: false, currentBreakType: 'wrist' },
    },
    {
      case: 'a break due stays due after a shorter absence',
      state: 'BreakDue',
      awaySeconds: 59,
      whileAway: { isBreakDialogOpen: true },
      after: { time: '1:00', isPaused: true, isBreak: false, isBreakDialogOpen: true, currentBreakType: 'wrist' },
    },
    {
      case: 'a ready session stays ready',
      state: 'Ready',
      awaySeconds: 600,
      whileAway: { time: '1:40', isPaused: true },
      after: { time: '1:40', isPaused: true, isBreak: false, isBreakDialogOpen: false, currentBreakType: 'back' },
    },
    {
      case: 'a paused focus stays paused',
      state: 'FocusPaused',
      awaySeconds: 600,
      whileAway: { time: '1:30', isPaused: true },
      after: { time: '1:30', isPaused: true, isBreak: false, isBreakDialogOpen: false, currentBreakType: 'back' },
    },
    {
      case: 'with the setting off, the focus runs on through the absence as on a wall clock',
      state: 'Focusing',
      settings: { awayAware: false, autoBreak: false },
      awaySeconds: 120,
      whileAway: { time: '1:30', isPaused: false },
      after: { time: '1:00', isPaused: true, isBreak: false, isBreakDialogOpen: true, currentBreakType: 'wrist' },
      announced: ['break:wrist'],
    },
  ])('$case', ({ state, settings, awaySeconds, noticedAfter = 0, whileAway, after, announced = [] }) => {
    const s = session({ autoFocus: true, ...settings });
    reach[state](s);
    const announcedBefore = s.announced.length;

    expect(leave(s, awaySeconds, noticedAfter)).toMatchObject(whileAway);
    expect(summary(s)).toEqual(after);
    expect(s.announced.slice(announcedBefore)).toEqual(announced);
  });

  it('shows a focus paused while away in the tray as any paused focus', () => {
    const s = session();
    reach.Focusing(s);
    s.controller.presenceChanged(away());
    expect(s.published.at(-1)).toEqual({ timeLeft: 90, nextBreakType: 'wrist', isPaused: true, isBreak: false });
  });

  it('takes repeated and late reports for what they are', () => {
    const s = session();
    reach.Focusing(s);
    const first = away(0, 'locked');
    s.controller.presenceChanged(first);
    s.controller.presenceChanged(first);
    s.seconds(10);
    // Another source saw the absence begin earlier: that time is given back too.
    s.controller.presenceChanged(away(15, 'idle'));
    expect(s.view().time).toBe('1:35');
    s.controller.presenceChanged(present(first.since));
    expect(summary(s)).toMatchObject({ time: '1:35', isPaused: false });

    // The same return again, and the absence's report arriving after it, change nothing.
    s.seconds(5);
    s.controller.presenceChanged(present(first.since));
    s.controller.presenceChanged(first);
    expect(summary(s)).toMatchObject({ time: '1:30', isPaused: false });
    expect(s.announced).toEqual([]);
  });

  it('a report of the return overtaking that of the absence leaves the focus running', () => {
    const s = session();
    reach.Focusing(s);
    const since = Date.now() - 5000;
    s.controller.presenceChanged(present(since));
    s.controller.presenceChanged({ state: 'away', reason: 'locked', since });
    s.seconds(5);
    expect(summary(s)).toMatchObject({ time: '1:25', isPaused: false });
  });

  it('gives back no more than the whole focus for an absence begun before it', () => {
    const s = session({ breakDuration: 3600 });
    reach.Focusing(s);
    s.controller.presenceChanged(away(600, 'idle'));
    expect(summary(s)).toMatchObject({ time: '1:40', isPaused: true });
  });

  it('dates an absence from the future now', () => {
    const s = session();
    reach.Focusing(s);
    s.controller.presenceChanged({ state: 'away', reason: 'idle', since: Date.now() + 3_600_000 });
    s.seconds(60);
    s.controller.presenceChanged(present(Date.now() + 3_600_000));
    // Away a minute by the session's own clock: a natural break.
    expect(summary(s)).toMatchObject({ time: '1:40', isPaused: false, currentBreakType: 'wrist' });
  });

  it('what the user does while held for them takes over: no natural break is made of it later', () => {
    const s = session();
    reach.Focusing(s);
    const left = away();
    s.controller.presenceChanged(left);
    s.seconds(30);
    s.controller.handleStartPause();
    s.seconds(60);
    s.controller.presenceChanged(present(left.since));
    expect(summary(s)).toMatchObject({ time: '0:30', isPaused: false, currentBreakType: 'back' });
    expect(s.announced).toEqual([]);
  });

  it('switched off while away, a held focus runs on at once', () => {
    const s = session();
    reach.Focusing(s);
    s.controller.presenceChanged(away());
    s.controller.setSettings({ ...s.settings, awayAware: false });
    expect(summary(s)).toMatchObject({ time: '1:30', isPaused: false });
  });

  it('asks the host to watch idle time only while it matters', () => {
    const s = session({ awayAfterMinutes: 0 });
    expect(s.idleWatched).toEqual([0]);
    reach.Focusing(s);
    expect(s.idleWatched).toEqual([0, 300]);
    // Held for the user's return, idle time still tells when they are back.
    s.controller.presenceChanged(away(0, 'idle'));
    expect(s.idleWatched).toEqual([0, 300]);
    s.controller.setSettings({ ...s.settings, awayAfterMinutes: 2 });
    expect(s.idleWatched).toEqual([0, 300, 120]);
    s.controller.setSettings({ ...s.settings, awayAware: false });
    expect(s.idleWatched).toEqual([0, 300, 120, 0]);
  });

  it.each([
    ['Ready', 0],
    ['FocusPaused', 0],
    ['BreakDue', 300],
    ['OnBreak', 300],
    ['BreakPaused', 0],
  ] as const)('in %s watches idle time for %i s', (state, seconds) => {
    const s = session();
    reach[state](s);
    expect(s.idleWatched.at(-1)).toBe(seconds);
  });
});
