import { describe, expect, it, vi } from 'vitest';
import { defaultSettings, type Settings } from '../../settings';
import { runOnFakeTimers } from '../../test/sessionSurroundings';
import { progressColors } from './progressColors';
import { SessionController } from './SessionController';
import { firstMessage, reach, session } from './sessionTestSupport';

describe('SessionController', () => {
  runOnFakeTimers();

  it('starts ready: paused at the full focus length, nothing to cancel, status published once', () => {
    const s = session();
    expect(s.view()).toMatchObject({
      isPaused: true,
      isBreak: false,
      time: '1:40',
      progress: 0,
      isTimerActive: false,
      isBreakDialogOpen: false,
      nextBreakType: 'wrist',
      nextLine: null,
      ringColor: progressColors.end,
    });
    expect(s.published).toEqual([{ timeLeft: 100, nextBreakType: 'wrist', isPaused: true, isBreak: false }]);
  });

  it('publishes a status each second while running, and nothing while paused', () => {
    const s = session();
    s.controller.handleStartPause();
    s.seconds(3);
    expect(s.published.map((status) => [status.timeLeft, status.isPaused])).toEqual([
      [100, true],
      [100, false],
      [99, false],
      [98, false],
      [97, false],
    ]);
    s.controller.handleStartPause();
    s.seconds(5);
    expect(s.published).toHaveLength(6);
    expect(s.published.at(-1)).toMatchObject({ timeLeft: 97, isPaused: true });
  });

  it('with nobody watching the seconds, wakes only when a phase ends and acts on the time that passed', () => {
    const s = session({ autoBreak: true });
    s.controller.handleStartPause();
    s.seconds(3);
    s.controller.setSecondsWatched(false);
    const published = s.published.length;
    s.seconds(50);
    expect(s.published).toHaveLength(published);

    // Paused from the tray: where the time really stands, not where it was last published.
    s.controller.handleStartPause();
    expect(s.published.at(-1)).toMatchObject({ timeLeft: 47, isPaused: true });
    s.controller.handleStartPause();
    s.seconds(46);
    expect(s.announced).toEqual([]);
    s.seconds(1);
    expect(s.announced).toHaveLength(1);
    expect(s.published.at(-1)).toMatchObject({ timeLeft: 60, isBreak: true, isPaused: false });

    s.seconds(30);
    s.controller.setSecondsWatched(true);
    expect(s.view().time).toBe('0:30');
    s.seconds(1);
    expect(s.published.at(-1)).toMatchObject({ timeLeft: 29 });
  });

  it('logs the debug line with the state before the change', () => {
    const s = session();
    s.controller.handleStartPause();
    s.controller.handleStartPause();
    expect(vi.mocked(console.debug).mock.calls).toEqual([
      ['🚀 ~ handleStartPause ~ isPaused:', true],
      ['🚀 ~ handleStartPause ~ isPaused:', false],
    ]);
  });

  it('pausing within the first second goes back to ready; later it is a paused focus', () => {
    const s = session();
    s.controller.handleStartPause();
    s.controller.handleStartPause();
    expect(s.view()).toMatchObject({ isPaused: true, isTimerActive: false });
    reach.FocusPaused(s);
    expect(s.view()).toMatchObject({ isPaused: true, isTimerActive: true, time: '1:30' });
  });

  it.each([
    [29, progressColors.end],
    [30, progressColors.middle],
    [69, progressColors.middle],
    [70, progressColors.start],
  ])('colours the ring of a 100 s focus after %i s with %s', (elapsed, color) => {
    const s = session();
    s.controller.handleStartPause();
    s.seconds(elapsed);
    expect(s.view().progress).toBeCloseTo(elapsed, 9);
    expect(s.view().ringColor).toBe(color);
  });

  it('shows the "Next: " line from 14 s left while running, never while paused', () => {
    const s = session();
    s.controller.handleStartPause();
    s.seconds(85);
    expect(s.view()).toMatchObject({ timeLeft: 15, nextLine: null });
    s.seconds(1);
    expect(s.view().nextLine).toBe(`Next: ${firstMessage('wrist')}`);
    s.controller.handleStartPause();
    expect(s.view().nextLine).toBeNull();
    s.controller.handleStartPause();
    s.seconds(13);
    expect(s.view()).toMatchObject({ timeLeft: 1, nextLine: `Next: ${firstMessage('wrist')}` });
  });

  it('at the end of focus with autoBreak off, announces the next type and waits with the break length', () => {
    const s = session();
    reach.BreakDue(s);
    expect(s.announced).toEqual(['break:wrist']);
    expect(s.view()).toMatchObject({
      isBreakDialogOpen: true,
      isPaused: true,
      isBreak: false,
      time: '1:00',
      progress: 0,
      currentBreakType: 'wrist',
      activityMessage: firstMessage('wrist'),
    });
    expect(s.focusWindow).not.toHaveBeenCalled();
    s.seconds(5);
    expect(s.view().timeLeft).toBe(60);
    expect(s.published.at(-1)).toEqual({
      timeLeft: 60,
      nextBreakType: 'eyes',
      isPaused: true,
      isBreak: false,
      isBreakWaiting: true,
    });
  });

  it('at the end of focus with autoBreak on, brings the window forward and counts the break down at once', () => {
    const s = session({ autoBreak: true });
    s.controller.handleStartPause();
    s.seconds(100);
    expect(s.announced).toEqual(['break:wrist']);
    expect(s.focusWindow).toHaveBeenCalledTimes(1);
    expect(s.view()).toMatchObject({ isBreakDialogOpen: true, isBreak: true, isPaused: false, timeLeft: 60 });
    s.seconds(1);
    expect(s.view().timeLeft).toBe(59);
    expect(s.published.at(-1)).toEqual({ timeLeft: 59, nextBreakType: 'eyes', isPaused: false, isBreak: true });
  });

  it('at the end of a break with autoFocus on, closes the dialog and runs a full focus', () => {
    const s = session({ autoFocus: true });
    reach.OnBreak(s);
    s.seconds(50);
    expect(s.announced).toEqual(['break:wrist', 'focus']);
    expect(s.view()).toMatchObject({ isBreakDialogOpen: false, isBreak: false, isPaused: false, timeLeft: 100 });
    s.seconds(1);
    expect(s.view().timeLeft).toBe(99);
  });

  it('at the end of a break with autoFocus off, waits at 0:00; Start from the tray announces again', () => {
    const s = session({ autoFocus: false });
    reach.BreakOver(s);
    expect(s.announced).toEqual(['break:wrist', 'focus']);
    expect(s.view()).toMatchObject({ isBreakDialogOpen: true, isBreak: true, isPaused: true, time: '0:00' });
    s.seconds(5);
    expect(s.announced).toHaveLength(2);

    s.controller.handleStartPause();
    expect(s.announced).toEqual(['break:wrist', 'focus', 'focus']);
    expect(s.view()).toMatchObject({ isBreakDialogOpen: true, isBreak: true, isPaused: true, timeLeft: 0 });
  });

  it('Start from the tray while a break is due starts it, as "Start Break" does', () => {
    const s = session({ autoFocus: false });
    reach.BreakDue(s);
    s.controller.handleStartPause();
    expect(s.view()).toMatchObject({ isBreak: true, isPaused: false, isBreakDialogOpen: true, timeLeft: 60 });
    expect(s.published.at(-1)).toEqual({ timeLeft: 60, nextBreakType: 'eyes', isPaused: false, isBreak: true });
    expect(s.focusWindow).toHaveBeenCalledTimes(1);
    s.seconds(60);
    expect(s.announced).toEqual(['break:wrist', 'focus']);
    expect(s.view()).toMatchObject({ isBreak: true, isPaused: true, timeLeft: 0, currentBreakType: 'wrist' });
  });

  // Only a break that waits for the user is marked so in the tray; with autoBreak on none waits.
  it.each([
    { autoBreak: false, waiting: ['BreakDue'] },
    { autoBreak: true, waiting: [] },
  ])('marks the tray status as a break waiting only while one is due (autoBreak $autoBreak)', (case_) => {
    const waitingIn = Object.keys(reach).filter((state) => {
      const s = session({ autoBreak: case_.autoBreak });
      reach[state](s);
      return s.published.at(-1)?.isBreakWaiting === true;
    });
    expect(waitingIn).toEqual(case_.waiting);
  });

  it('after a snooze announces the type after the snoozed one, named on the "Next: " line', () => {
    const s = session();
    reach.BreakDue(s);
    s.controller.snooze();
    expect(s.view()).toMatchObject({ isBreakDialogOpen: false, isBreak: false, isPaused: false, timeLeft: 30 });
    s.seconds(16);
    expect(s.view().nextLine).toBe(`Next: ${firstMessage('eyes')}`);
    s.seconds(14);
    expect(s.announced).toEqual(['break:wrist', 'break:eyes']);
  });

  // What each notification button (and the tray's Skip Break, which is startFocus) does in every
  // state; the dialog keeps its state on startBreak and closes on the other two.
  describe.each(Object.keys(reach))('in %s', (state) => {
    it.each([
      ['startBreak', { isBreak: true, timeLeft: 59 }, 'kept'],
      ['snooze', { isBreak: false, timeLeft: 29 }, false],
      ['startFocus', { isBreak: false, timeLeft: 99 }, false],
    ] as const)('%s', (operation, expected, dialog) => {
      const s = session({ autoFocus: false });
      reach[state](s);
      const dialogBefore = s.view().isBreakDialogOpen;
      s.focusWindow.mockClear();
      s.controller[operation]();
      s.seconds(1);
      expect(s.view()).toMatchObject({ ...expected, isPaused: false });
      expect(s.view().isBreakDialogOpen).toBe(dialog === 'kept' ? dialogBefore : dialog);
      expect(s.focusWindow).toHaveBeenCalledTimes(operation === 'startBreak' ? 1 : 0);
    });
  });

  it('a break taken from a notification while the dialog is closed runs closed, and Cancel ends it', () => {
    const s = session();
    reach.Focusing(s);
    s.controller.startBreak();
    expect(s.view()).toMatchObject({ isBreak: true, isBreakDialogOpen: false, timeLeft: 60, isTimerActive: true });
    s.controller.openCancelDialog();
    s.controller.confirmCancel();
    expect(s.view()).toMatchObject({ isBreak: false, isPaused: true, timeLeft: 100, isCancelDialogOpen: false });
    expect(s.view().isTimerActive).toBe(false);
  });

  it('keeps counting while the cancel confirmation is open and after "No, Continue"', () => {
    const s = session();
    reach.Focusing(s);
    s.controller.openCancelDialog();
    s.seconds(5);
    expect(s.view()).toMatchObject({ isCancelDialogOpen: true, timeLeft: 85 });
    s.controller.closeCancelDialog();
    s.seconds(5);
    expect(s.view()).toMatchObject({ isCancelDialogOpen: false, isPaused: false, timeLeft: 80 });
  });

  it('"Yes, Cancel" on a paused focus gives ready at the full length, not a break', () => {
    const s = session();
    reach.FocusPaused(s);
    s.controller.openCancelDialog();
    s.controller.confirmCancel();
    s.seconds(200);
    expect(s.view()).toMatchObject({ isPaused: true, isBreak: false, timeLeft: 100, isTimerActive: false });
    expect(s.announced).toEqual([]);
  });

  it('a new focus length restarts the count from it without stopping a running countdown', () => {
    const s = session();
    reach.Focusing(s);
    s.controller.setSettings({ ...s.settings, focusDuration: 40 });
    expect(s.view()).toMatchObject({ timeLeft: 40, progress: 0, initialTime: 40, isPaused: false });
    s.seconds(1);
    expect(s.view().timeLeft).toBe(39);
  });

  it('ends a focus of length 0 as soon as it starts', () => {
    const s = session({ focusDuration: 0 });
    s.controller.handleStartPause();
    expect(s.announced).toEqual(['break:wrist']);
    expect(s.view()).toMatchObject({ isBreakDialogOpen: true, isPaused: true, timeLeft: 60 });
  });

  it.each<[string, Partial<Settings>, string[], object]>([
    [
      'a break of 0 with automatic breaks runs and ends at once, then waits to start focus',
      { breakDuration: 0, autoBreak: true, autoFocus: false },
      ['break:wrist', 'focus'],
      { isBreakDialogOpen: true, isPaused: true, isBreak: true, timeLeft: 0 },
    ],
    [
      'a break of 0 with both automatic switches runs, ends and starts the next focus',
      { breakDuration: 0, autoBreak: true, autoFocus: true },
      ['break:wrist', 'focus'],
      { isBreakDialogOpen: false, isPaused: false, isBreak: false, timeLeft: 100 },
    ],
    [
      'a focus of 0 after a break with automatic focus ends at once and announces the next break',
      { focusDuration: 0, autoBreak: true, autoFocus: true },
      ['break:wrist', 'focus', 'break:eyes'],
      { isBreakDialogOpen: true, isPaused: false, isBreak: true, timeLeft: 60 },
    ],
  ])('%s', (_, settings, announced, view) => {
    const s = session(settings);
    s.controller.handleStartPause();
    // Past the end of the 100 s focus, or of the 60 s break after a focus of 0, which ends at once.
    s.seconds(settings.focusDuration === 0 ? 60 : 100);
    expect(s.announced).toEqual(announced);
    expect(s.view()).toMatchObject(view);
  });

  it('with both lengths 0 and both switches on, makes one announcement per user action, never a chain', () => {
    const s = session({ focusDuration: 0, breakDuration: 0, autoBreak: true, autoFocus: true });
    s.controller.handleStartPause();
    s.seconds(10);
    expect(s.announced).toEqual(['break:wrist']);
    expect(s.view()).toMatchObject({ isBreakDialogOpen: true, isPaused: true, isBreak: false });

    s.controller.startBreak();
    s.seconds(10);
    expect(s.announced).toEqual(['break:wrist', 'focus']);
    expect(s.view()).toMatchObject({ isBreakDialogOpen: true, isPaused: true, isBreak: true });

    s.controller.startFocus();
    s.seconds(10);
    expect(s.announced).toEqual(['break:wrist', 'focus', 'break:eyes']);
  });

  it('picks new messages when a phase starts from ready', () => {
    const picks = [0, 0, 0.99];
    const controller = new SessionController({ settings: defaultSettings, random: () => picks.shift() ?? 0 });
    controller.attach();
    expect(controller.getView().activityMessage).toBe('Stay focused!');
    controller.handleStartPause();
    expect(controller.getView()).toMatchObject({
      activityMessage: 'You got this!',
      nextBreakLabel: firstMessage('wrist'),
    });
  });

  it('once detached acts on nothing, but a break asked for still brings the window forward', () => {
    const s = session();
    reach.Focusing(s);
    s.detach();
    const before = s.view();
    for (const operation of ['handleStartPause', 'snooze', 'startFocus', 'startBreak'] as const)
      s.controller[operation]();
    s.seconds(5);
    expect(s.view()).toBe(before);
    expect(s.focusWindow).toHaveBeenCalledTimes(1);
    expect(s.published.at(-1)).toMatchObject({ timeLeft: 90 });
  });
});
