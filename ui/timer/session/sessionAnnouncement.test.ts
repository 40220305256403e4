import { describe, expect, it } from 'vitest';
import { sessionAnnouncement } from './sessionAnnouncement';

const ready = {
  isBreak: false,
  isPaused: true,
  isTimerActive: false,
  isBreakDialogOpen: false,
  timeLeft: 1500,
  activityMessage: 'Stay focused!',
  nextLine: null,
};

describe('sessionAnnouncement', () => {
  it.each([
    ['Ready', {}, 'Ready to focus'],
    ['Focusing', { isPaused: false, isTimerActive: true }, 'Focus time. Stay focused!'],
    ['Focusing near its end', { isPaused: false, isTimerActive: true, nextLine: 'Next: Stretch' }, 'Next: Stretch'],
    ['FocusPaused', { isTimerActive: true, timeLeft: 900 }, 'Focus paused'],
    ['BreakDue', { isBreakDialogOpen: true, timeLeft: 300 }, 'Time for a break'],
    [
      'OnBreak',
      { isBreak: true, isPaused: false, isBreakDialogOpen: true, activityMessage: 'Roll' },
      'Break time. Roll',
    ],
    ['BreakPaused', { isBreak: true, isBreakDialogOpen: true, timeLeft: 120 }, 'Break paused'],
    ['BreakOver', { isBreak: true, isBreakDialogOpen: true, timeLeft: 0 }, 'Break over'],
  ])('in %s says %j', (_, state, said) => {
    expect(sessionAnnouncement({ ...ready, ...state })).toBe(said);
  });

  it('says the same through every second of a running phase', () => {
    const running = { ...ready, isPaused: false, isTimerActive: true };
    const said = new Set([1499, 900, 15].map((timeLeft) => sessionAnnouncement({ ...running, timeLeft })));
    expect([...said]).toEqual(['Focus time. Stay focused!']);
  });
});
