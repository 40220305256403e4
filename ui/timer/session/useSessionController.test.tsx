import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { defaultSettings, type Settings } from '../../settings';
import { installFakeHost } from '../../test/fakeHost';
import {
  runOnFakeTimers,
  SessionProviders,
  sessionSurroundings as surroundings,
  settingsStore,
  type SessionSurroundings,
} from '../../test/sessionSurroundings';
import { useSessionController } from './useSessionController';

function renderSession(env: SessionSurroundings, overrides: Partial<Settings> = {}, onRender = () => {}) {
  const store = settingsStore({
    ...defaultSettings,
    focusDuration: 60,
    breakDuration: 30,
    snoozeDuration: 20,
    ...overrides,
  });
  const rendered = renderHook(
    () => {
      onRender();
      return useSessionController();
    },
    {
      wrapper: ({ children }) => (
        <SessionProviders env={env} store={store}>
          {children}
        </SessionProviders>
      ),
    },
  );
  return { ...rendered, changeSettings: store.change };
}

/**
 * The presence service's commands as the host answers them, the user not busy unless told, and the
 * history's record, which keeps every event.
 */
const presenceCommands = (quietState: unknown = { quiet: false, reason: null }) => ({
  'plugin:presence|configure': () => null,
  'plugin:presence|quiet_state': () => quietState,
  'plugin:history|record': () => null,
});

const seconds = (count: number) => act(() => vi.advanceTimersByTime(count * 1000));

/** Sets what document.visibilityState answers and announces it, as the web view does. */
function setVisibility(state: DocumentVisibilityState) {
  act(() => {
    Object.defineProperty(document, 'visibilityState', { value: state, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
}

describe('useSessionController', () => {
  runOnFakeTimers();
  afterEach(() => void Reflect.deleteProperty(document, 'visibilityState'));

  it('publishes the ready status at creation and one status a second while running', () => {
    const env = surroundings();
    const { result } = renderSession(env);
    expect(env.statuses.at(-1)).toEqual({ timeLeft: 60, nextBreakType: 'wrist', isPaused: true, isBreak: false });

    const before = env.statuses.length;
    act(() => result.current.controller.handleStartPause());
    seconds(3);
    expect(env.statuses.slice(before).map((status) => status.timeLeft)).toEqual([60, 59, 58, 57]);
    expect(result.current.view.time).toBe('0:57');
  });

  it('registers once; the registered handlers act on the settings and state of the moment', () => {
    const env = surroundings();
    const { result, changeSettings } = renderSession(env);
    const { breakHandlers, focusHandlers, trayHandlers } = env.registered;
    // The same operations each time (StrictMode runs every effect twice at the start).
    const distinct = (handlers: unknown[]) => new Set(handlers).size;
    const counts = () => [
      distinct(breakHandlers.flatMap((handlers) => [handlers.onBreakStart, handlers.onBreakSnooze])),
      distinct(focusHandlers),
      distinct(trayHandlers.flatMap((handlers) => [handlers.onStartPause, handlers.onSkipBreak])),
    ];
    expect(counts()).toEqual([2, 1, 2]);

    act(() => trayHandlers[0].onStartPause());
    expect(console.debug).toHaveBeenCalledWith('🚀 ~ handleStartPause ~ isPaused:', true);
    act(() => changeSettings({ snoozeDuration: 45, breakDuration: 90 }));
    act(() => void breakHandlers.at(-1)!.onBreakSnooze());
    expect(result.current.view).toMatchObject({ timeLeft: 45, isPaused: false });
    act(() => void breakHandlers.at(-1)!.onBreakStart());
    expect(result.current.view).toMatchObject({ timeLeft: 90, isBreak: true });
    expect(env.tray.handleFocusWindow).toHaveBeenCalledTimes(1);
    act(() => void trayHandlers.at(-1)!.onSkipBreak());
    expect(result.current.view).toMatchObject({ timeLeft: 60, isBreak: false, isPaused: false });
    expect(counts()).toEqual([2, 1, 2]);
  });

  it('leaving and coming back gives a ready session with new registrations; the old ones act on nothing', () => {
    const env = surroundings();
    const first = renderSession(env);
    act(() => first.result.current.controller.handleStartPause());
    seconds(5);
    const stale = { tray: env.registered.trayHandlers.at(-1)!, focus: env.registered.focusHandlers.at(-1)! };
    first.unmount();

    const second = renderSession(env);
    expect(second.result.current.view).toMatchObject({ isPaused: true, timeLeft: 60, isTimerActive: false });
    expect(env.statuses.at(-1)).toMatchObject({ timeLeft: 60, isPaused: true, isBreak: false });
    expect(env.registered.trayHandlers.at(-1)).not.toBe(stale.tray);

    const published = env.statuses.length;
    act(() => {
      void stale.tray.onStartPause();
      void stale.focus();
    });
    seconds(2);
    expect(env.statuses).toHaveLength(published);
    expect(second.result.current.view.isPaused).toBe(true);
  });

  it('takes a focus length that arrives after creation, as a stored one does', () => {
    const env = surroundings();
    const { result, changeSettings } = renderSession(env);
    act(() => changeSettings({ focusDuration: 1500 }));
    expect(result.current.view).toMatchObject({ time: '25:00', isPaused: true });
    expect(env.statuses.at(-1)).toMatchObject({ timeLeft: 1500 });
  });

  it.each([
    [true, 0],
    [false, 1],
  ])('asks for permission only when the check answers false (check %s)', async (permission, requests) => {
    const env = surroundings({ permission });
    renderSession(env);
    await act(async () => {});
    expect(env.notifications.checkPermission).toHaveBeenCalled();
    expect(env.notifications.requestNotificationPermission).toHaveBeenCalledTimes(requests);
  });

  it('goes on when the break notification fails, and keeps time while the page is hidden', async () => {
    const env = surroundings();
    let renders = 0;
    const { result } = renderSession(env, { focusDuration: 5, breakDuration: 300 }, () => (renders += 1));
    act(() => result.current.controller.handleStartPause());
    setVisibility('hidden');
    const rendersWhileHidden = renders;
    seconds(5);
    await act(async () => {});
    expect(renders).toBe(rendersWhileHidden);
    expect(env.notifications.sendBreakNotification).toHaveBeenCalledWith('wrist');
    expect(env.statuses.at(-1)).toMatchObject({ timeLeft: 300, isPaused: true, isBreak: false });

    setVisibility('visible');
    expect(result.current.view).toMatchObject({ isBreakDialogOpen: true, time: '5:00' });
  });

  it('inside the host, while hidden, publishes only when the phase ends and catches up when shown', async () => {
    installFakeHost(presenceCommands());
    const env = surroundings();
    const { result } = renderSession(env, { focusDuration: 60, breakDuration: 300 });
    await act(async () => {});
    act(() => result.current.controller.handleStartPause());
    seconds(2);
    setVisibility('hidden');
    const published = env.statuses.length;
    seconds(30);
    expect(env.statuses).toHaveLength(published);

    setVisibility('visible');
    expect(env.statuses.at(-1)).toMatchObject({ timeLeft: 28, isPaused: false });
    expect(result.current.view.time).toBe('0:28');

    setVisibility('hidden');
    seconds(28);
    await act(async () => {});
    expect(env.notifications.sendBreakNotification).toHaveBeenCalledTimes(1);
    expect(env.statuses.at(-1)).toMatchObject({ timeLeft: 300, isPaused: true, isBreak: false });
  });

  it("inside the host follows the user's presence and has idle time watched while a phase runs", async () => {
    const host = installFakeHost(presenceCommands());
    const env = surroundings();
    const { result } = renderSession(env, { awayAfterMinutes: 7 });
    await act(async () => {});
    act(() => result.current.controller.handleStartPause());
    seconds(10);
    await act(async () => {});
    expect(host.callsTo('plugin:presence|configure')).toEqual([{ idleSeconds: 0 }, { idleSeconds: 420 }]);

    // A malformed report is dropped; a well-formed one pauses the focus as of its start.
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    act(() => host.emit('presence', { state: 'away', reason: 'bored', since: Date.now() }));
    expect(result.current.view.isPaused).toBe(false);
    expect(warn).toHaveBeenCalledWith('Ignored a malformed presence event:', expect.anything());
    act(() => host.emit('presence', { state: 'away', reason: 'idle', since: Date.now() - 5000 }));
    expect(result.current.view).toMatchObject({ isPaused: true, time: '0:55' });

    seconds(30);
    act(() => host.emit('presence', { state: 'present', reason: 'idle', since: Date.now() - 35_000 }));
    expect(result.current.view).toMatchObject({ isPaused: false, time: '1:00' });
    expect(env.notifications.sendNotification).toHaveBeenCalledWith(
      expect.objectContaining({ title: 'Welcome back! 🌿', body: 'Your time away counted as a break.' }),
    );
  });

  it('inside the host learns at start and from the host whether a break must wait', async () => {
    const host = installFakeHost(presenceCommands({ quiet: true, reason: 'fullscreen' }));
    const env = surroundings();
    const { result } = renderSession(env, { focusDuration: 5 });
    await act(async () => {});
    act(() => result.current.controller.handleStartPause());
    seconds(5);
    expect(env.notifications.sendBreakNotification).not.toHaveBeenCalled();
    expect(env.statuses.at(-1)).toMatchObject({ isPaused: true, isBreakWaiting: true });

    act(() => host.emit('quiet', { quiet: false, reason: 'fullscreen' }));
    expect(env.notifications.sendBreakNotification).toHaveBeenCalledWith('wrist');
    expect(result.current.view.isBreakDialogOpen).toBe(true);
    // Announced, it still waits for the user to start it.
    expect(env.statuses.at(-1)).toMatchObject({ isPaused: true, isBreak: false, isBreakWaiting: true });
  });

  it('inside the host, sends each history event as it happens; one the host cannot save is warned about, and the session goes on', async () => {
    const host = installFakeHost({
      ...presenceCommands(),
      'plugin:history|record': () => {
        throw new Error('History could not be saved: database or disk is full');
      },
    });
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const env = surroundings();
    const { result } = renderSession(env, { focusDuration: 5 });
    await act(async () => {});
    act(() => result.current.controller.handleStartPause());
    seconds(5);
    const ended = Date.now();
    await act(async () => {});
    expect(host.callsTo('plugin:history|record')).toEqual([
      { event: { when: ended, what: 'focus-completed', breakType: null, plannedSeconds: 5, actualSeconds: 5 } },
    ]);
    expect(warn).toHaveBeenCalledWith('Failed to record the history:', expect.any(Error));
    expect(String(warn.mock.calls[0][1])).toContain('database or disk is full');

    act(() => result.current.controller.startBreak());
    expect(result.current.view).toMatchObject({ isBreak: true, isPaused: false });
    await act(async () => {});
    expect(host.callsTo('plugin:history|record').map(({ event }) => (event as { what: string }).what)).toEqual([
      'focus-completed',
      'break-started',
    ]);
  });

  it('in a plain browser keeps no history and has nothing to warn about', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { result } = renderSession(surroundings(), { focusDuration: 5 });
    act(() => result.current.controller.handleStartPause());
    seconds(5);
    await act(async () => {});
    expect(result.current.view.isBreakDialogOpen).toBe(true);
    expect(warn).not.toHaveBeenCalled();
  });
});
