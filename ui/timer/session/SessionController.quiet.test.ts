import { describe, expect, it } from 'vitest';
import type { Settings } from '../../settings';
import { runOnFakeTimers } from '../../test/sessionSurroundings';
import { reach, session, type Session } from './sessionTestSupport';

// Focus 100 s, break 60 s, snooze 30 s; the rotation runs back → wrist → eyes. A focus started
// with 100 s left ends 100 s later.

type Step =
  | { quiet: boolean }
  | { wait: number }
  | { user: 'snooze' | 'startFocus' | 'handleStartPause' | 'startBreak' }
  | { settings: Partial<Settings> }
  | { pageHidden: true };

function run(s: Session, step: Step) {
  if ('quiet' in step) s.controller.quietChanged(step.quiet);
  else if ('wait' in step) s.seconds(step.wait);
  else if ('user' in step) s.controller[step.user]();
  else if ('settings' in step) s.controller.setSettings({ ...s.settings, ...step.settings });
  else s.controller.setSecondsWatched(false);
}

const summary = (s: Session) => {
  const { time, isPaused, isBreak, isBreakDialogOpen, currentBreakType } = s.view();
  const waiting = s.published.at(-1)?.isBreakWaiting ?? false;
  return { time, isPaused, isBreak, isBreakDialogOpen, currentBreakType, waiting };
};

const held = { time: '1:00', isPaused: true, isBreak: false, isBreakDialogOpen: false, waiting: true };
const due = { time: '1:00', isPaused: true, isBreak: false, isBreakDialogOpen: true, waiting: true };
const onBreak = { isPaused: false, isBreak: true, isBreakDialogOpen: true, waiting: false };

describe('SessionController while the user is not to be disturbed', () => {
  runOnFakeTimers();

  it.each<{
    case: string;
    state?: keyof typeof reach;
    settings?: Partial<Settings>;
    steps: Step[];
    after: Partial<ReturnType<typeof summary>>;
    announced: string[];
  }>([
    {
      case: 'a focus ending while quiet holds its break: no notification, no dialog',
      steps: [{ quiet: true }, { wait: 90 }],
      after: { ...held, currentBreakType: 'wrist' },
      announced: [],
    },
    {
      case: 'quiet ending before the hold limit announces the held break at once, as a focus end does',
      steps: [{ quiet: true }, { wait: 90 }, { wait: 600 }, { quiet: false }],
      after: { ...due, currentBreakType: 'wrist' },
      announced: ['break:wrist'],
    },
    {
      case: 'a break held as long as the limit is announced anyway, though still quiet',
      settings: { holdAtMostMinutes: 2 },
      steps: [{ quiet: true }, { wait: 90 }, { wait: 120 }],
      after: { ...due, currentBreakType: 'wrist' },
      announced: ['break:wrist'],
    },
    {
      case: 'a second short of the limit it still waits',
      settings: { holdAtMostMinutes: 2 },
      steps: [{ quiet: true }, { wait: 90 }, { wait: 119 }],
      after: held,
      announced: [],
    },
    {
      case: 'a limit of 0 stands for 30 minutes',
      settings: { holdAtMostMinutes: 0 },
      steps: [{ quiet: true }, { wait: 90 }, { wait: 1799 }, { pageHidden: true }, { wait: 1 }],
      after: due,
      announced: ['break:wrist'],
    },
    {
      case: 'the limit passes while the page is hidden and the countdown sleeps',
      settings: { holdAtMostMinutes: 1 },
      steps: [{ pageHidden: true }, { quiet: true }, { wait: 90 }, { wait: 60 }],
      after: due,
      announced: ['break:wrist'],
    },
    {
      case: 'quiet that ended before the focus ends holds nothing',
      steps: [{ quiet: true }, { wait: 30 }, { quiet: false }, { wait: 60 }],
      after: due,
      announced: ['break:wrist'],
    },
    {
      case: 'with autoBreak on, a held break starts at once when quiet ends',
      settings: { autoBreak: true },
      steps: [{ quiet: true }, { wait: 90 }, { quiet: false }],
      after: { ...onBreak, time: '1:00', currentBreakType: 'wrist' },
      announced: ['break:wrist'],
    },
    {
      case: 'with autoBreak on, a held break does not start while quiet',
      settings: { autoBreak: true },
      steps: [{ quiet: true }, { wait: 90 }, { wait: 30 }],
      after: held,
      announced: [],
    },
    {
      case: 'a running break is never interrupted by quiet, nor its end held',
      state: 'OnBreak',
      steps: [{ quiet: true }, { wait: 20 }, { quiet: false }, { quiet: true }, { wait: 30 }],
      after: { time: '1:40', isPaused: false, isBreak: false, isBreakDialogOpen: false, waiting: false },
      announced: ['focus'],
    },
    {
      case: 'quiet ending during a running break announces nothing',
      state: 'OnBreak',
      steps: [{ quiet: true }, { wait: 20 }, { quiet: false }],
      after: { ...onBreak, time: '0:30' },
      announced: [],
    },
    {
      case: 'a snooze from an earlier notification takes the held break; its end holds the next type',
      steps: [{ quiet: true }, { wait: 90 }, { user: 'snooze' }, { wait: 30 }, { quiet: false }],
      after: { ...due, currentBreakType: 'eyes' },
      announced: ['break:eyes'],
    },
    {
      case: 'a skipped held break is never announced',
      steps: [{ quiet: true }, { wait: 90 }, { user: 'startFocus' }, { quiet: false }],
      after: { time: '1:40', isPaused: false, isBreak: false, isBreakDialogOpen: false, waiting: false },
      announced: [],
    },
    {
      case: 'Start in the tray starts a held break, as for any break due; it is never announced',
      steps: [{ quiet: true }, { wait: 90 }, { user: 'handleStartPause' }, { wait: 10 }, { quiet: false }],
      after: { time: '0:50', isPaused: false, isBreak: true, isBreakDialogOpen: false, waiting: false },
      announced: [],
    },
    {
      case: 'with the setting off, quiet changes nothing',
      settings: { holdBreaksWhenBusy: false },
      steps: [{ quiet: true }, { wait: 90 }],
      after: due,
      announced: ['break:wrist'],
    },
    {
      case: 'switched off while a break waits, it is announced at once',
      steps: [{ quiet: true }, { wait: 90 }, { settings: { holdBreaksWhenBusy: false } }],
      after: due,
      announced: ['break:wrist'],
    },
    {
      case: 'switched on while quiet, the next focus end holds',
      settings: { holdBreaksWhenBusy: false },
      steps: [{ quiet: true }, { settings: { holdBreaksWhenBusy: true } }, { wait: 90 }],
      after: held,
      announced: [],
    },
  ])('$case', ({ state = 'Focusing', settings, steps, after, announced }) => {
    const s = session({ autoFocus: true, ...settings });
    reach[state](s);
    const announcedBefore = s.announced.length;
    for (const step of steps) run(s, step);
    expect(summary(s)).toMatchObject(after);
    expect(s.announced.slice(announcedBefore)).toEqual(announced);
  });

  it('a held break never brings the window forward; one started when quiet ends does', () => {
    const s = session({ autoBreak: true });
    reach.Focusing(s);
    s.controller.quietChanged(true);
    s.seconds(90);
    expect(s.focusWindow).not.toHaveBeenCalled();
    s.controller.quietChanged(false);
    expect(s.focusWindow).toHaveBeenCalledTimes(1);
  });

  it('an absence as long as a break takes the held break as a break taken', () => {
    const s = session();
    reach.Focusing(s);
    s.controller.quietChanged(true);
    s.seconds(90);
    const since = Date.now();
    s.controller.presenceChanged({ state: 'away', reason: 'locked', since });
    s.seconds(60);
    s.controller.presenceChanged({ state: 'present', reason: 'locked', since });
    s.controller.quietChanged(false);
    expect(summary(s)).toMatchObject({ time: '1:40', isPaused: false, isBreakDialogOpen: false, waiting: false });
    expect(s.announced).toEqual([]);
  });

  it('drops the hold when the session is discarded', () => {
    const s = session({ holdAtMostMinutes: 1 });
    reach.Focusing(s);
    s.controller.quietChanged(true);
    s.seconds(90);
    s.detach();
    s.seconds(120);
    expect(s.announced).toEqual([]);
  });
});
