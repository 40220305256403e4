import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../test/fakeHost';
import { installFakeNotifications } from '../test/fakeNotifications';
import { NativeNotificationService } from './NativeNotificationService';
import type { NotificationRequest } from './NotificationService';

const SEND = 'send_custom_notification';
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

// The page's event registrations outlive a test: every service a test made is cleaned up after it.
const made: NativeNotificationService[] = [];
function newService(): NativeNotificationService {
  const service = new NativeNotificationService();
  made.push(service);
  return service;
}

afterEach(() => {
  made.splice(0).forEach((service) => service.cleanup());
  vi.restoreAllMocks();
});

describe('NativeNotificationService.sendNotification', () => {
  it.each<[string, NotificationRequest, Record<string, unknown>]>([
    [
      'nothing but the texts',
      { title: 'T', body: 'B' },
      { title: 'T', body: 'B', duration: 'short', sound: 'reminder', buttons: [] },
    ],
    [
      'empty buttons list',
      { title: 'T', body: 'B', buttons: [] },
      { title: 'T', body: 'B', duration: 'short', sound: 'reminder', buttons: [] },
    ],
    [
      'every field, browser-only ones included',
      {
        title: 'Time for a Wrist Break! ✋',
        body: 'Stretch & <flex>',
        duration: 'long',
        sound: 'im',
        buttons: [
          { label: 'Take Break', action: 'take_break_action' },
          { label: 'Snooze 5 min', action: 'snooze_action' },
        ],
        persistent: true,
        icon: '/other.png',
        userAttentionType: 1,
      },
      {
        title: 'Time for a Wrist Break! ✋',
        body: 'Stretch & <flex>',
        duration: 'long',
        sound: 'im',
        buttons: [
          ['Take Break', 'take_break_action'],
          ['Snooze 5 min', 'snooze_action'],
        ],
      },
    ],
    [
      'sound "default" passed unchanged',
      { title: 'T', body: 'B', duration: 'short', sound: 'default' },
      { title: 'T', body: 'B', duration: 'short', sound: 'default', buttons: [] },
    ],
  ])('%s: reaches the host with exactly five arguments', async (_case, request, expected) => {
    const host = installFakeHost({ [SEND]: () => null });
    await newService().sendNotification(request);
    expect(host.callsTo(SEND)).toEqual([expected]);
  });

  it('withdraws the notification by the id the host answered for it', async () => {
    const host = installFakeHost({ [SEND]: () => 7, 'plugin:notification|withdraw': () => null });
    const shown = await newService().sendNotification({ title: 'T', body: 'B' });
    expect(host.callsTo('plugin:notification|withdraw')).toEqual([]);
    await shown.withdraw();
    expect(host.callsTo('plugin:notification|withdraw')).toEqual([{ id: 7 }]);
  });

  it('logs the host failure and fails with the same text', async () => {
    const failure = 'Failed to show notification: The name org.freedesktop.Notifications was not provided';
    installFakeHost({
      [SEND]: () => {
        throw new Error(failure);
      },
    });
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    await expect(newService().sendNotification({ title: 'T', body: 'B' })).rejects.toThrow(failure);
    expect(logged).toHaveBeenCalledWith('Host notification failed:', new Error(failure));
  });
});

describe('NativeNotificationService permission', () => {
  it.each<[string, NotificationPermission, boolean | Error | undefined, boolean]>([
    ['granted page state, the host not asked', 'granted', undefined, true],
    ['denied page state, the host not asked', 'denied', undefined, false],
    ['default page state, the host grants', 'default', true, true],
    ['default page state, the host refuses', 'default', false, false],
    ['default page state, the host query fails', 'default', new Error('Command not found'), false],
  ])('check with %s', async (_case, state, hostAnswer, expected) => {
    installFakeNotifications(state);
    const host = installFakeHost(
      hostAnswer === undefined
        ? {}
        : {
            'plugin:notification|is_permission_granted': () => {
              if (hostAnswer instanceof Error) throw hostAnswer;
              return hostAnswer;
            },
          },
    );
    await expect(newService().checkPermission()).resolves.toBe(expected);
    expect(host.callsTo('plugin:notification|is_permission_granted')).toHaveLength(hostAnswer === undefined ? 0 : 1);
  });

  it('check without a page Notification object answers false', async () => {
    installFakeHost();
    await expect(newService().checkPermission()).resolves.toBe(false);
  });

  it.each<[NotificationPermission | Error, boolean]>([
    ['granted', true],
    ['denied', false],
    ['default', false],
    [new Error('not allowed'), false],
  ])('request answered %s gives %s', async (answer, expected) => {
    installFakeHost();
    installFakeNotifications('default').requestAnswer = answer;
    await expect(newService().requestPermission()).resolves.toBe(expected);
  });
});

describe('NativeNotificationService.onNotificationAction', () => {
  it('passes the payload of notification-action to the callback exactly', async () => {
    const host = installFakeHost();
    const callback = vi.fn();
    newService().onNotificationAction(callback);
    await vi.waitFor(() => expect(host.isListening('notification-action')).toBe(true));

    host.emit('notification-action', 'snooze_action');
    host.emit('other-event', 'take_break_action');
    expect(callback.mock.calls).toEqual([['snooze_action']]);
  });

  it('ends a subscription still being set up when cleanup comes first: it never delivers', async () => {
    const host = installFakeHost();
    const answerListen = host.holdAnswers('plugin:event|listen');
    const service = newService();
    const callback = vi.fn();
    service.onNotificationAction(callback);
    await vi.waitFor(() => expect(host.callsTo('plugin:event|listen')).toHaveLength(1));

    service.cleanup();
    answerListen();
    // The host has taken the name: an event may come before the late subscription is ended.
    await vi.waitFor(() => expect(host.isListening('notification-action')).toBe(true));
    host.emit('notification-action', 'take_break_action');
    await vi.waitFor(() => expect(host.isListening('notification-action')).toBe(false));
    host.emit('notification-action', 'snooze_action');
    expect(callback).not.toHaveBeenCalled();
  });

  it('after an unsubscribe and a new subscription, each action reaches only the new callback, once', async () => {
    const host = installFakeHost();
    const answerListen = host.holdAnswers('plugin:event|listen');
    const service = newService();
    const replaced = vi.fn();
    const current = vi.fn();
    const unsubscribe = service.onNotificationAction(replaced);
    unsubscribe();
    service.onNotificationAction(current);
    answerListen();
    await settle();

    host.emit('notification-action', 'take_break_action');
    expect(replaced).not.toHaveBeenCalled();
    expect(current.mock.calls).toEqual([['take_break_action']]);

    // The unsubscribe function ends every subscription of the service.
    service.onNotificationAction(vi.fn())();
    host.emit('notification-action', 'snooze_action');
    expect(current).toHaveBeenCalledTimes(1);
  });

  it('logs a subscription the host refuses, and cleanup still works', async () => {
    installFakeHost({
      'plugin:event|listen': () => {
        throw new Error('Command plugin:event|listen not allowed by ACL');
      },
    });
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    const service = newService();
    service.onNotificationAction(vi.fn());
    await vi.waitFor(() =>
      expect(logged).toHaveBeenCalledWith(
        'Failed to set up host notification listener:',
        new Error('Command plugin:event|listen not allowed by ACL'),
      ),
    );
    expect(() => service.cleanup()).not.toThrow();
  });
});
