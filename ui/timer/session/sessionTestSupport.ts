// A session controller over fake timers, and the ways into each of its states, for its tests.
import { vi } from 'vitest';
import type { AbsenceReason, HistoryEvent, PresenceChange } from '../../bridge';
import { defaultSettings, type BreakType, type Settings } from '../../settings';
import type { TimerStatus } from '../../tray';
import { breakExercises } from '../breakExercises';
import { SessionController } from './SessionController';

export const firstMessage = (type: BreakType) => breakExercises[type].motivationalMessages[0];

/** A controller over fake timers, with every effect recorded. Picks are always the first message. */
export function session(overrides: Partial<Settings> = {}) {
  const settings: Settings = {
    ...defaultSettings,
    focusDuration: 100,
    breakDuration: 60,
    snoozeDuration: 30,
    ...overrides,
  };
  const announced: string[] = [];
  const published: TimerStatus[] = [];
  const idleWatched: number[] = [];
  const recorded: HistoryEvent[] = [];
  const focusWindow = vi.fn();
  const withdrawQuestion = vi.fn();
  const controller = new SessionController({ settings, random: () => 0 });
  controller.setEffects({
    announceBreak: (type) => announced.push(`break:${type}`),
    announceFocus: () => announced.push('focus'),
    withdrawQuestion,
    announceNaturalBreak: () => announced.push('welcome back'),
    focusWindow,
    publish: (status) => published.push(status),
    record: (event) => recorded.push(event),
    watchIdleTime: (seconds) => idleWatched.push(seconds),
  });
  const detach = controller.attach();
  const view = () => controller.getView();
  const seconds = (count: number) => vi.advanceTimersByTime(count * 1000);
  return {
    controller,
    settings,
    announced,
    published,
    idleWatched,
    recorded,
    focusWindow,
    withdrawQuestion,
    detach,
    view,
    seconds,
  };
}

export type Session = ReturnType<typeof session>;

/** Drives a fresh session (focus 100, break 60, autoBreak off, autoFocus as given) into a state. */
export const reach: Record<string, (s: Session) => void> = {
  Ready: () => {},
  Focusing: (s) => {
    s.controller.handleStartPause();
    s.seconds(10);
  },
  FocusPaused: (s) => {
    reach.Focusing(s);
    s.controller.handleStartPause();
  },
  BreakDue: (s) => {
    s.controller.handleStartPause();
    s.seconds(100);
  },
  Snoozing: (s) => {
    reach.BreakDue(s);
    s.controller.snooze();
    s.seconds(10);
  },
  OnBreak: (s) => {
    reach.BreakDue(s);
    s.controller.startBreak();
    s.seconds(10);
  },
  BreakPaused: (s) => {
    reach.OnBreak(s);
    s.controller.handleStartPause();
  },
  BreakOver: (s) => {
    reach.OnBreak(s);
    s.seconds(50);
  },
};

/** The host's report that the user left `agoSeconds` before now. */
export const away = (agoSeconds = 0, reason: AbsenceReason = 'locked'): PresenceChange => ({
  state: 'away',
  reason,
  since: Date.now() - agoSeconds * 1000,
});

/** The host's report that the user is back from an absence that began at `since`. */
export const present = (since: number, reason: AbsenceReason = 'locked'): PresenceChange => ({
  state: 'present',
  reason,
  since,
});

/** Leaves for `awaySeconds` in all, the first `noticedAfter` of them before the host noticed. */
export function leave(s: Session, awaySeconds: number, noticedAfter = 0) {
  s.seconds(noticedAfter);
  const left = away(noticedAfter, noticedAfter ? 'idle' : 'locked');
  s.controller.presenceChanged(left);
  const whileAway = { ...s.view() };
  s.seconds(awaySeconds - noticedAfter);
  s.controller.presenceChanged(present(left.since, left.reason));
  return whileAway;
}
