import { describe, expect, it } from 'vitest';
import { runOnFakeTimers } from '../../test/sessionSurroundings';
import { away, present, reach, session } from './sessionTestSupport';

// An announcement asks the user something while the session waits for the answer; answered in
// the window, the tray or another notification, the notification must come down, once.
describe('SessionController withdraws the question its announcement asked', () => {
  runOnFakeTimers();

  it.each([
    ['BreakDue', 'startBreak'],
    ['BreakDue', 'snooze'],
    ['BreakDue', 'startFocus'],
    ['BreakDue', 'handleStartPause'],
    ['BreakOver', 'startFocus'],
    ['BreakOver', 'startBreak'],
    ['BreakOver', 'snooze'],
  ] as const)('in %s, answered by %s', (state, answer) => {
    const s = session({ autoFocus: false });
    reach[state](s);
    s.withdrawQuestion.mockClear();
    s.seconds(5);
    s.controller.openCancelDialog();
    s.controller.closeCancelDialog();
    expect(s.withdrawQuestion).not.toHaveBeenCalled();

    s.controller[answer]();
    expect(s.withdrawQuestion).toHaveBeenCalledTimes(1);
    s.seconds(5);
    expect(s.withdrawQuestion).toHaveBeenCalledTimes(1);
  });

  it('asks nothing when the break starts by itself, so nothing is withdrawn', () => {
    const s = session({ autoBreak: true });
    s.controller.handleStartPause();
    s.seconds(100);
    expect(s.announced).toEqual(['break:wrist']);
    expect(s.view()).toMatchObject({ isBreak: true, isPaused: false });
    expect(s.withdrawQuestion).not.toHaveBeenCalled();
  });

  it('a due break taken as time away answers it too', () => {
    const s = session({ awayAware: true, autoFocus: false });
    reach.BreakDue(s);
    const left = away();
    s.controller.presenceChanged(left);
    s.seconds(60);
    s.controller.presenceChanged(present(left.since));
    expect(s.recorded.at(-1)).toMatchObject({ what: 'natural-break' });
    expect(s.withdrawQuestion).toHaveBeenCalledTimes(1);
  });
});
