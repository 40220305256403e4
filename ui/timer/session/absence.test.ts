import { describe, expect, it } from 'vitest';
import { Absence, type AbsenceContext } from './absence';

const NOW = Date.UTC(2025, 0, 6, 9);
const DAY_MS = 24 * 3600 * 1000;
const focusRunning: AbsenceContext = { runningFocusLeft: 600, isBreakDue: false, breakDuration: 300 };

describe('Absence', () => {
  // A source's clock may have been reset, or it may be broken: a start longer ago than any
  // absence could be is taken as now, so it turns into no given-back focus (nor a break later).
  it.each([
    ['an hour ago', NOW - 3600 * 1000, 600 + 3600],
    ['366 days ago, the longest plausible absence', NOW - 366 * DAY_MS, 600 + 366 * 24 * 3600],
    ['a millisecond before that', NOW - 366 * DAY_MS - 1, 600],
  ])('away since %s: the focus stands as it did then', (_, since, timeLeft) => {
    const absence = new Absence(() => NOW);
    expect(absence.report({ state: 'away', reason: 'idle', since }, focusRunning)).toEqual({
      kind: 'pause-focus',
      timeLeft,
    });
  });
});
