import { describe, expect, it } from 'vitest';
import type { Settings } from '../../settings';
import { runOnFakeTimers } from '../../test/sessionSurroundings';
import { leave, reach, session, type Session } from './sessionTestSupport';

// Focus 100 s, break 60 s, snooze 30 s; the first break is for the wrists, the next for the eyes.

type Recorded = [what: string, breakType: string | null, planned: number, actual: number];

const recorded = (s: Session): Recorded[] =>
  s.recorded.map(({ what, breakType, plannedSeconds, actualSeconds }) => [
    what,
    breakType,
    plannedSeconds,
    actualSeconds,
  ]);

const completedFocus: Recorded = ['focus-completed', null, 100, 100];
const startedBreak: Recorded = ['break-started', 'wrist', 60, 0];

describe('SessionController recording its history', () => {
  runOnFakeTimers();

  it.each<{ path: string; settings?: Partial<Settings>; steps: (s: Session) => void; events: Recorded[] }>([
    { path: 'nothing happens', steps: () => {}, events: [] },
    { path: 'a focus runs', steps: reach.Focusing, events: [] },
    { path: 'a focus runs out', steps: reach.BreakDue, events: [completedFocus] },
    {
      path: 'a cancel is confirmed 10 s into a focus',
      steps: (s) => {
        reach.Focusing(s);
        s.controller.openCancelDialog();
        s.controller.confirmCancel();
      },
      events: [['focus-cancelled', null, 100, 10]],
    },
    {
      path: 'a paused focus is cancelled',
      steps: (s) => {
        reach.FocusPaused(s);
        s.seconds(30);
        s.controller.confirmCancel();
      },
      events: [['focus-cancelled', null, 100, 10]],
    },
    { path: 'a ready timer is cancelled', steps: (s) => s.controller.confirmCancel(), events: [] },
    {
      path: 'the user starts the break due',
      steps: (s) => {
        reach.BreakDue(s);
        s.controller.startBreak();
      },
      events: [completedFocus, startedBreak],
    },
    {
      path: "the tray's Start starts the break due, which runs out",
      settings: { autoFocus: false },
      steps: (s) => {
        reach.BreakDue(s);
        s.controller.handleStartPause();
        s.seconds(60);
      },
      events: [completedFocus, startedBreak, ['break-completed', 'wrist', 60, 60]],
    },
    {
      path: 'a break starts by itself',
      settings: { autoBreak: true },
      steps: reach.BreakDue,
      events: [completedFocus, startedBreak],
    },
    {
      path: 'a break runs out and the next focus starts by itself',
      steps: (s) => {
        reach.BreakOver(s);
        s.seconds(100);
      },
      events: [completedFocus, startedBreak, ['break-completed', 'wrist', 60, 60], completedFocus],
    },
    {
      path: 'a break runs out and the user starts the next focus',
      settings: { autoFocus: false },
      steps: (s) => {
        reach.BreakOver(s);
        s.controller.startFocus();
      },
      events: [completedFocus, startedBreak, ['break-completed', 'wrist', 60, 60]],
    },
    {
      path: 'the break due is skipped',
      steps: (s) => {
        reach.BreakDue(s);
        s.controller.startFocus();
      },
      events: [completedFocus, ['break-skipped', 'wrist', 60, 0]],
    },
    {
      path: 'a break is ended 10 s in',
      steps: (s) => {
        reach.OnBreak(s);
        s.controller.startFocus();
      },
      events: [completedFocus, startedBreak, ['break-skipped', 'wrist', 60, 10]],
    },
    {
      path: 'a paused break is ended',
      steps: (s) => {
        reach.BreakPaused(s);
        s.seconds(20);
        s.controller.startFocus();
      },
      events: [completedFocus, startedBreak, ['break-skipped', 'wrist', 60, 10]],
    },
    {
      path: 'a break is cancelled 10 s in',
      steps: (s) => {
        reach.OnBreak(s);
        s.controller.confirmCancel();
      },
      events: [completedFocus, startedBreak, ['break-skipped', 'wrist', 60, 10]],
    },
    {
      path: 'the break due is snoozed and the snooze runs out',
      steps: (s) => {
        reach.BreakDue(s);
        s.controller.snooze();
        s.seconds(30);
      },
      events: [completedFocus, ['break-snoozed', 'wrist', 60, 0], ['focus-completed', null, 30, 30]],
    },
    {
      path: 'a break under way is snoozed 10 s in',
      steps: (s) => {
        reach.OnBreak(s);
        s.controller.snooze();
      },
      events: [completedFocus, startedBreak, ['break-snoozed', 'wrist', 60, 10]],
    },
    {
      path: 'a break under way is asked for again',
      steps: (s) => {
        reach.OnBreak(s);
        s.controller.startBreak();
      },
      events: [completedFocus, startedBreak],
    },
    {
      path: 'a break is asked for 10 s into a focus',
      steps: (s) => {
        reach.Focusing(s);
        s.controller.startBreak();
      },
      events: [
        ['focus-cancelled', null, 100, 10],
        ['break-started', 'back', 60, 0],
      ],
    },
    {
      path: 'a break held while the user is busy is cancelled',
      steps: (s) => {
        s.controller.quietChanged(true);
        reach.BreakDue(s);
        s.controller.confirmCancel();
      },
      events: [completedFocus, ['break-skipped', 'wrist', 60, 0]],
    },
    {
      path: 'a held break is started by itself once the user is free',
      settings: { autoBreak: true },
      steps: (s) => {
        s.controller.quietChanged(true);
        reach.BreakDue(s);
        s.seconds(5);
        s.controller.quietChanged(false);
      },
      events: [completedFocus, startedBreak],
    },
    {
      path: 'the user is away 59 s of a focus',
      steps: (s) => {
        reach.Focusing(s);
        leave(s, 59);
      },
      events: [],
    },
    {
      path: 'the user is away 90 s of a focus, noticed after 20 s',
      steps: (s) => {
        reach.Focusing(s);
        leave(s, 90, 20);
      },
      events: [
        ['focus-cancelled', null, 100, 10],
        ['natural-break', 'wrist', 60, 90],
      ],
    },
    {
      path: 'the user is away 60 s while a break is due',
      steps: (s) => {
        reach.BreakDue(s);
        leave(s, 60);
      },
      events: [completedFocus, ['natural-break', 'wrist', 60, 60]],
    },
    {
      path: 'the user is away for more than a day while a break is due',
      steps: (s) => {
        reach.BreakDue(s);
        leave(s, 90_000);
      },
      events: [completedFocus, ['natural-break', 'wrist', 60, 86_400]],
    },
    {
      path: 'a break runs out while the user is away',
      steps: (s) => {
        reach.OnBreak(s);
        leave(s, 100);
      },
      events: [completedFocus, startedBreak, ['break-completed', 'wrist', 60, 60]],
    },
    {
      path: 'the session is thrown away 10 s into a focus',
      steps: (s) => {
        reach.Focusing(s);
        s.detach();
      },
      events: [['focus-cancelled', null, 100, 10]],
    },
    {
      path: 'the session is thrown away during a break, then acts on nothing',
      steps: (s) => {
        reach.OnBreak(s);
        s.detach();
        s.seconds(100);
        s.controller.startFocus();
      },
      events: [completedFocus, startedBreak, ['break-skipped', 'wrist', 60, 10]],
    },
  ])('records as $path', ({ settings, steps, events }) => {
    const s = session(settings);
    steps(s);
    expect(recorded(s)).toEqual(events);
  });

  it('dates each event by the wall clock as it happens, and records nothing while a phase merely runs', () => {
    const s = session();
    const start = Date.now();
    s.controller.handleStartPause();
    s.seconds(99);
    expect(s.recorded).toEqual([]);
    s.seconds(1);
    s.seconds(7);
    s.controller.startBreak();
    s.seconds(60);
    expect(s.recorded.map(({ when }) => (when - start) / 1000)).toEqual([100, 107, 167]);
  });
});
