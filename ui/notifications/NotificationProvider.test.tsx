import { act, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { defaultSettings, SettingsProvider, useSettings, type BreakType, type Settings } from '../settings';
import { installFakeNotifications } from '../test/fakeNotifications';
import { installFakeStoreHost } from '../test/fakeStoreHost';
import { NotificationProvider } from './NotificationProvider';
import { useNotificationContext } from './useNotificationContext';

const SEND = 'send_custom_notification';
const WITHDRAW = 'plugin:notification|withdraw';
const ATTENTION = 'plugin:window|request_user_attention';
const FLASH = { label: 'main', value: 'critical' };
const STOP_FLASHING = { label: 'main', value: null };

/** A moment for what should not happen (a press routed, a call made) to show if it did. */
const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 20)));

function Providers({ children }: { children?: ReactNode }) {
  return (
    <SettingsProvider>
      <NotificationProvider>{children}</NotificationProvider>
    </SettingsProvider>
  );
}
const useBoth = () => ({ notifications: useNotificationContext(), settings: useSettings() });

/**
 * The coordinator inside the (fake) host with the given stored settings and page permission,
 * once its settings are read, its first permission check done and its subscription in place.
 */
async function startInHost(settings: Partial<Settings> = {}, permission: NotificationPermission = 'granted') {
  const api = installFakeNotifications(permission);
  const { host } = installFakeStoreHost({
    'settings.json': { 'preferences.settings': { ...defaultSettings, ...settings } },
  });
  // The host answers the id the desktop's server gave each notification.
  let lastId = 0;
  host.handle(SEND, () => ++lastId);
  host.handle(WITHDRAW, () => null);
  host.handle(ATTENTION, () => null);
  // Asked only while the page's state is still "default"; a notification server would say yes.
  host.handle('plugin:notification|is_permission_granted', () => false);
  const hook = renderHook(useBoth, { wrapper: Providers, reactStrictMode: true });
  await waitFor(() => expect(host.callsTo('plugin:store|set')).toHaveLength(1));
  await waitFor(() => expect(hook.result.current.notifications.isLoading).toBe(false));
  await waitFor(() => expect(host.isListening('notification-action')).toBe(true));
  const coordinator = () => hook.result.current.notifications;
  return { ...hook, host, api, coordinator };
}

afterEach(() => {
  vi.restoreAllMocks();
});

describe('NotificationProvider announcements', () => {
  it.each<[BreakType, string, string]>([
    [
      'back',
      'Time for a Posture Break! 💪',
      "Let's stretch your neck and relax your muscles. Your back will thank you!",
    ],
    ['wrist', 'Time for a Wrist Break! ✋', "Let's give your wrists a rest. Stretch and flex them gently."],
    [
      'eyes',
      'Time for an Eye Break! 👀',
      "Let's give your eyes a rest. Look away from the screen and blink regularly.",
    ],
  ])('announces a %s break with its texts and both buttons, and flashes the window', async (type, title, body) => {
    const { host, coordinator } = await startInHost();
    await act(() => coordinator().sendBreakNotification(type));

    expect(host.callsTo(SEND)).toEqual([
      {
        title,
        body,
        duration: 'long',
        sound: 'reminder',
        buttons: [
          ['Take Break', 'take_break_action'],
          ['Snooze 5 min', 'snooze_action'],
        ],
      },
    ]);
    expect(host.callsTo(ATTENTION)).toEqual([FLASH]);
  });

  it.each([
    [90, 'Snooze 1 min'],
    [30, 'Snooze 0 min'],
    [3600, 'Snooze 60 min'],
  ])('labels a snooze of %i s "%s"', async (snoozeDuration, label) => {
    const { host, coordinator } = await startInHost({ snoozeDuration });
    await act(() => coordinator().sendBreakNotification('back'));
    expect(host.callsTo(SEND)[0].buttons).toEqual([
      ['Take Break', 'take_break_action'],
      [label, 'snooze_action'],
    ]);
  });

  it.each([
    ['a break, breaks starting by themselves', { autoBreak: true }, 'break', 'long', 'reminder', []],
    ['the end of a break', { autoFocus: false }, 'focus', 'short', 'im', [['Start Focus', 'start_focus_action']]],
    ['the end of a break, focus starting by itself', { autoFocus: true }, 'focus', 'short', 'im', []],
  ] as const)('announces %s', async (_case, settings, kind, duration, sound, buttons) => {
    const { host, coordinator } = await startInHost(settings);
    await act(() =>
      kind === 'break' ? coordinator().sendBreakNotification('eyes') : coordinator().sendFocusNotification(),
    );

    const texts =
      kind === 'break'
        ? { title: 'Time for an Eye Break! 👀' }
        : { title: 'Break Complete! 🎯', body: 'Time to get back to focused work. You got this!' };
    expect(host.callsTo(SEND)).toEqual([expect.objectContaining({ ...texts, duration, sound, buttons })]);
    expect(host.callsTo(ATTENTION)).toEqual(buttons.length > 0 ? [FLASH] : []);
  });

  it('reads the settings at each call, so a change takes effect for the next send', async () => {
    const { host, result, coordinator } = await startInHost();
    act(() => result.current.settings.updateSettings({ snoozeDuration: 120, autoFocus: false }));
    await act(() => coordinator().sendBreakNotification('wrist'));
    await act(() => coordinator().sendFocusNotification());
    expect(host.callsTo(SEND).map((call) => call.buttons)).toEqual([
      [
        ['Take Break', 'take_break_action'],
        ['Snooze 2 min', 'snooze_action'],
      ],
      [['Start Focus', 'start_focus_action']],
    ]);

    act(() => result.current.settings.updateSettings({ allowNotifications: false }));
    await act(() => coordinator().sendBreakNotification('wrist'));
    expect(host.callsTo(SEND)).toHaveLength(2);
    // The settings' own writes end inside the test.
    await waitFor(() => expect(host.callsTo('plugin:store|set')).toHaveLength(3));
  });

  it('with notifications switched off sends nothing, flashes nothing and asks for nothing', async () => {
    const { host, api, coordinator } = await startInHost({ allowNotifications: false }, 'denied');
    const requested = vi.spyOn(Notification, 'requestPermission');
    await act(() => coordinator().sendBreakNotification('back'));
    await act(() => coordinator().sendFocusNotification());

    expect(host.callsTo(SEND)).toEqual([]);
    expect(host.callsTo(ATTENTION)).toEqual([]);
    expect(requested).not.toHaveBeenCalled();
    expect(api.shown).toEqual([]);
  });

  it('in the browser build shows the announcement on the page and asks no window for attention', async () => {
    const api = installFakeNotifications('granted');
    const { result } = renderHook(useNotificationContext, { wrapper: Providers, reactStrictMode: true });
    await waitFor(() => expect(result.current.permissionGranted).toBe(true));
    await act(() => result.current.sendBreakNotification('wrist'));
    expect(api.shown.map((shown) => shown.title)).toEqual(['Time for a Wrist Break! ✋']);
  });
});

describe('NotificationProvider permission', () => {
  it.each<[NotificationPermission, NotificationPermission, boolean]>([
    ['denied', 'denied', false],
    ['default', 'default', false],
    ['default', 'granted', true],
  ])('with page state %s and a request answered %s, sends: %s', async (state, answer, sends) => {
    const { host, api, coordinator } = await startInHost({}, state);
    expect(coordinator().permissionGranted).toBe(false);
    api.requestAnswer = answer;
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});

    const sent = act(() => coordinator().sendBreakNotification('eyes'));
    if (sends) {
      await sent;
      expect(coordinator().permissionGranted).toBe(true);
    } else {
      await expect(sent).rejects.toThrow('Notification permission denied');
      expect(logged).toHaveBeenCalledWith('Error sending notification:', new Error('Notification permission denied'));
    }
    expect(host.callsTo(SEND)).toHaveLength(sends ? 1 : 0);
    expect(host.callsTo(ATTENTION)).toEqual(sends ? [FLASH] : []);
  });

  it('passes on a failure of the host after logging it, and asks for no attention', async () => {
    const { host, coordinator } = await startInHost();
    host.handle(SEND, () => {
      throw new Error('Failed to show notification: no notification server');
    });
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    await expect(act(() => coordinator().sendBreakNotification('back'))).rejects.toThrow('no notification server');
    expect(logged).toHaveBeenCalledWith(
      'Error sending notification:',
      new Error('Failed to show notification: no notification server'),
    );
    expect(host.callsTo(ATTENTION)).toEqual([]);
  });
});

describe('NotificationProvider withdrawing a question answered elsewhere', () => {
  // Each case: what happens after a break announcement (id 1) and what a press of its buttons does then.
  it.each([
    ['the session has its answer', 'withdraw'],
    ['a break end replaces it', 'focus'],
    ['its own Take Break was pressed', 'take_break_action'],
  ] as const)('when %s, it comes down and its buttons no longer act', async (_, what) => {
    const { host, coordinator } = await startInHost({ autoFocus: false });
    const handlers = { onBreakStart: vi.fn(), onBreakSnooze: vi.fn() };
    const focus = vi.fn();
    act(() => coordinator().setBreakHandlers(handlers));
    act(() => coordinator().setFocusHandler(focus));
    await act(() => coordinator().sendBreakNotification('back'));

    if (what === 'withdraw') act(() => coordinator().withdrawQuestion());
    else if (what === 'focus') await act(() => coordinator().sendFocusNotification());
    else host.emit('notification-action', what);
    await waitFor(() => expect(host.callsTo(WITHDRAW)).toEqual([{ id: 1 }]));
    const attentionCalls = host.callsTo(ATTENTION).length;

    host.emit('notification-action', 'snooze_action');
    host.emit('notification-action', 'take_break_action');
    await settle();
    expect(handlers.onBreakSnooze).not.toHaveBeenCalled();
    expect(handlers.onBreakStart).toHaveBeenCalledTimes(what === 'take_break_action' ? 1 : 0);
    expect(host.callsTo(ATTENTION)).toHaveLength(attentionCalls);
    expect(host.callsTo(WITHDRAW)).toEqual([{ id: 1 }]);

    if (what !== 'focus') return;
    host.emit('notification-action', 'start_focus_action');
    await waitFor(() => expect(focus).toHaveBeenCalledTimes(1));
  });

  it('withdraws one answered while it was on its way as soon as the host has shown it', async () => {
    const { host, coordinator } = await startInHost();
    const answerSend = host.holdAnswers(SEND);
    let sent: Promise<void> = Promise.resolve();
    act(() => void (sent = coordinator().sendBreakNotification('back')));
    act(() => coordinator().withdrawQuestion());
    await act(async () => {
      answerSend();
      await sent;
    });
    await waitFor(() => expect(host.callsTo(WITHDRAW)).toEqual([{ id: 1 }]));
  });

  it('leaves an announcement without buttons up: it asks nothing', async () => {
    const { host, coordinator } = await startInHost({ autoBreak: true });
    await act(() => coordinator().sendBreakNotification('back'));
    act(() => coordinator().withdrawQuestion());
    await act(() => coordinator().sendFocusNotification());
    await settle();
    expect(host.callsTo(SEND)).toHaveLength(2);
    expect(host.callsTo(WITHDRAW)).toEqual([]);
  });
});

describe('NotificationProvider button routing', () => {
  it('stops the flashing first, and only then calls the break-start handler registered last, once', async () => {
    const { host, coordinator } = await startInHost();
    const replaced = { onBreakStart: vi.fn(), onBreakSnooze: vi.fn() };
    const current = { onBreakStart: vi.fn(), onBreakSnooze: vi.fn() };
    act(() => coordinator().setBreakHandlers(replaced));
    act(() => coordinator().setBreakHandlers(current));
    await act(() => coordinator().sendBreakNotification('back'));
    const answerAttention = host.holdAnswers(ATTENTION);

    host.emit('notification-action', 'take_break_action');
    await waitFor(() => expect(host.callsTo(ATTENTION)).toEqual([FLASH, STOP_FLASHING]));
    expect(current.onBreakStart).not.toHaveBeenCalled();
    answerAttention();
    await waitFor(() => expect(current.onBreakStart).toHaveBeenCalledTimes(1));

    await settle();
    expect(current.onBreakStart).toHaveBeenCalledTimes(1);
    expect(host.callsTo(ATTENTION)).toEqual([FLASH, STOP_FLASHING]);
    for (const other of [replaced.onBreakStart, replaced.onBreakSnooze, current.onBreakSnooze]) {
      expect(other).not.toHaveBeenCalled();
    }
  });

  it.each([
    ['snooze_action', 'the snooze handler'],
    ['start_focus_action', 'the focus handler registered last'],
    ['test_button_action', 'nobody'],
    ['', 'nobody'],
  ] as const)('routes %j to %s', async (action, target) => {
    const { host, coordinator } = await startInHost({ autoFocus: false });
    const handlers = { onBreakStart: vi.fn(), onBreakSnooze: vi.fn() };
    const oldFocus = vi.fn();
    const focus = vi.fn();
    act(() => coordinator().setBreakHandlers(handlers));
    act(() => coordinator().setFocusHandler(oldFocus));
    act(() => coordinator().setFocusHandler(focus));
    // The announcement that asks for it: a break's snooze, a break's end without automatic focus.
    await act(() =>
      action === 'snooze_action' ? coordinator().sendBreakNotification('back') : coordinator().sendFocusNotification(),
    );
    const logged = vi.spyOn(console, 'log').mockImplementation(() => {});

    host.emit('notification-action', action);
    await waitFor(() => expect(host.callsTo(ATTENTION)).toEqual([FLASH, STOP_FLASHING]));
    await settle();

    expect(handlers.onBreakSnooze).toHaveBeenCalledTimes(target === 'the snooze handler' ? 1 : 0);
    expect(focus).toHaveBeenCalledTimes(target === 'the focus handler registered last' ? 1 : 0);
    expect(handlers.onBreakStart).not.toHaveBeenCalled();
    expect(oldFocus).not.toHaveBeenCalled();
    expect(logged.mock.calls).toEqual(target === 'nobody' ? [['Unknown notification action:', action]] : []);
  });

  it('still routes when the window refuses to stop flashing, and logs a failing handler', async () => {
    const { host, coordinator } = await startInHost();
    host.handle(ATTENTION, () => {
      throw new Error('Command plugin:window|request_user_attention not allowed by ACL');
    });
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    const snooze = vi.fn();
    act(() =>
      coordinator().setBreakHandlers({
        onBreakStart: () => Promise.reject(new Error('window gone')),
        onBreakSnooze: snooze,
      }),
    );

    const announce = () =>
      act(() =>
        coordinator()
          .sendBreakNotification('back')
          .catch(() => {}),
      );
    await announce();
    host.emit('notification-action', 'take_break_action');
    await waitFor(() => expect(host.callsTo(WITHDRAW)).toHaveLength(1));
    await announce();
    host.emit('notification-action', 'snooze_action');
    await waitFor(() => expect(snooze).toHaveBeenCalledTimes(1));
    await waitFor(() =>
      expect(logged).toHaveBeenCalledWith(
        'Error handling notification action take_break_action:',
        new Error('window gone'),
      ),
    );
    expect(logged).toHaveBeenCalledWith(
      'Error clearing the window attention request:',
      new Error('Command plugin:window|request_user_attention not allowed by ACL'),
    );
  });

  it('at removal ends its subscription with the host', async () => {
    const { host, unmount, coordinator } = await startInHost();
    const handlers = { onBreakStart: vi.fn(), onBreakSnooze: vi.fn() };
    act(() => coordinator().setBreakHandlers(handlers));
    unmount();
    await waitFor(() => expect(host.isListening('notification-action')).toBe(false));
    expect(host.callsTo('plugin:event|unlisten')).toEqual([{ event: 'notification-action' }]);
  });
});

describe('useNotificationContext', () => {
  it('fails outside a NotificationProvider with its fixed message', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(useNotificationContext)).toThrow(
      'useNotificationContext must be used within a NotificationProvider',
    );
  });
});
