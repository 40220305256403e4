import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeNotifications, installFakeServiceWorkers } from '../test/fakeNotifications';
import { BrowserNotificationService } from './BrowserNotificationService';
import type { NotificationRequest } from './NotificationService';

const BREAK: NotificationRequest = {
  title: 'Time for a Wrist Break! ✋',
  body: "Let's give your wrists a rest.",
  duration: 'long',
  sound: 'reminder',
  persistent: true,
  buttons: [
    { label: 'Take Break', action: 'take_break_action' },
    { label: 'Snooze 5 min', action: 'snooze_action' },
  ],
};
const PAGE_OPTIONS = {
  body: BREAK.body,
  icon: '/icon.png',
  tag: 'stillwander',
  requireInteraction: true,
  silent: false,
};

/** A service whose worker registration has finished (successfully when workers are installed). */
async function readyService(): Promise<BrowserNotificationService> {
  const service = new BrowserNotificationService();
  await service.initializeServiceWorker();
  return service;
}

afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('BrowserNotificationService.sendNotification', () => {
  it('fails before showing anything without the API or without permission', async () => {
    const service = await readyService();
    await expect(service.sendNotification(BREAK)).rejects.toThrow('Notifications not supported in this browser');

    for (const permission of ['default', 'denied'] as const) {
      const api = installFakeNotifications(permission);
      await expect(service.sendNotification(BREAK)).rejects.toThrow('Notification permission not granted');
      expect(api.shown).toEqual([]);
    }
  });

  it('shows a notification with buttons through the registered worker, with its actions in order', async () => {
    const api = installFakeNotifications();
    const workers = installFakeServiceWorkers();
    await (await readyService()).sendNotification(BREAK);

    expect(workers.workerShown).toEqual([
      [
        BREAK.title,
        {
          ...PAGE_OPTIONS,
          actions: [
            { action: 'take_break_action', title: 'Take Break' },
            { action: 'snooze_action', title: 'Snooze 5 min' },
          ],
        },
      ],
    ]);
    expect(api.shown).toEqual([]);
  });

  it.each([
    ['without buttons', { ...BREAK, buttons: [] }, { settled: true, showFails: false }],
    ['while the registration is under way', BREAK, { settled: false, showFails: false }],
    ['when the worker fails to show it', BREAK, { settled: true, showFails: true }],
  ])('shows it on the page %s', async (_case, request, { settled, showFails }) => {
    const api = installFakeNotifications();
    const workers = installFakeServiceWorkers({ settled });
    const warned = vi.spyOn(console, 'warn').mockImplementation(() => {});
    if (showFails) workers.failShowing(new Error('no active worker'));
    const service = new BrowserNotificationService();
    if (settled) await service.initializeServiceWorker();

    await service.sendNotification(request);
    expect(api.shown.map(({ title, options }) => [title, options])).toEqual([[BREAK.title, PAGE_OPTIONS]]);
    expect(workers.workerShown).toEqual([]);
    expect(warned.mock.calls).toEqual(
      showFails ? [['Failed to show service worker notification, falling back:', new Error('no active worker')]] : [],
    );
  });

  it.each([
    ['default', true],
    ['reminder', false],
    ['im', false],
    [undefined, false],
  ] as const)('sound %s makes it silent: %s', async (sound, silent) => {
    const api = installFakeNotifications();
    await (await readyService()).sendNotification({ title: 'T', body: 'B', sound });
    expect(api.shown[0].options).toEqual({
      body: 'B',
      icon: '/icon.png',
      tag: 'stillwander',
      requireInteraction: false,
      silent,
    });
  });

  it.each([
    ['short', true],
    ['long', false],
    [undefined, false],
  ] as const)('a page notification of duration %s closes after 4000 ms: %s', async (duration, closes) => {
    vi.useFakeTimers();
    const api = installFakeNotifications();
    await (await readyService()).sendNotification({ title: 'T', body: 'B', duration });
    vi.advanceTimersByTime(3999);
    expect(api.shown[0].closed).toBe(false);
    vi.advanceTimersByTime(1);
    expect(api.shown[0].closed).toBe(closes);
  });

  it('passes on a failure to create the page notification', async () => {
    vi.stubGlobal(
      'Notification',
      Object.assign(
        function () {
          throw new TypeError('Illegal constructor');
        },
        { permission: 'granted' },
      ),
    );
    await expect((await readyService()).sendNotification(BREAK)).rejects.toThrow('Illegal constructor');
  });
});

describe('BrowserNotificationService withdrawing', () => {
  it('closes a page notification it withdraws', async () => {
    const api = installFakeNotifications();
    const shown = await (await readyService()).sendNotification({ title: 'No buttons', body: 'B' });
    expect(api.shown[0].closed).toBe(false);
    await shown.withdraw();
    expect(api.shown[0].closed).toBe(true);
  });

  it("closes the worker's notification, but not a later one of ours that took its place", async () => {
    installFakeNotifications();
    const workers = installFakeServiceWorkers();
    const service = await readyService();
    const first = await service.sendNotification(BREAK);
    await first.withdraw();
    expect(workers.workerClosed).toEqual([BREAK.title]);

    const second = await service.sendNotification(BREAK);
    await service.sendNotification({ ...BREAK, title: 'Break Complete! 🎯' });
    await second.withdraw();
    expect(workers.workerClosed).toEqual([BREAK.title]);
  });
});

describe('BrowserNotificationService actions', () => {
  it('a click on a page notification focuses the window, triggers its first button and closes it', async () => {
    const api = installFakeNotifications();
    const focus = vi.spyOn(window, 'focus').mockImplementation(() => {});
    const service = await readyService();
    const callback = vi.fn(() => expect(focus).toHaveBeenCalledTimes(1));
    service.onNotificationAction(callback);

    await service.sendNotification(BREAK);
    await service.sendNotification({ title: 'No buttons', body: 'B' });
    api.shown[0].click();
    api.shown[1].click();

    expect(callback.mock.calls).toEqual([['take_break_action']]);
    expect(focus).toHaveBeenCalledTimes(2);
    expect(api.shown.map((shown) => shown.closed)).toEqual([true, true]);
  });

  it('delivers worker messages of its kind to the subscriber until it unsubscribes', async () => {
    const workers = installFakeServiceWorkers();
    const service = await readyService();
    const callback = vi.fn();
    const unsubscribe = service.onNotificationAction(callback);

    workers.postFromWorker({ type: 'notification-action', action: 'snooze_action' });
    workers.postFromWorker({ type: 'SKIP_WAITING' });
    workers.postFromWorker('notification-action');
    unsubscribe();
    workers.postFromWorker({ type: 'notification-action', action: 'take_break_action' });

    expect(callback.mock.calls).toEqual([['snooze_action']]);
    expect(workers.messageListeners()).toBe(0);
  });

  it('keeps calling the other callbacks when one fails, and logs the failure', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    const service = await readyService();
    const after = vi.fn();
    service.onNotificationAction(() => {
      throw new Error('handler broke');
    });
    service.onNotificationAction(after);

    service.triggerAction('start_focus_action');
    expect(after).toHaveBeenCalledWith('start_focus_action');
    expect(logged).toHaveBeenCalledWith('Error triggering notification action:', new Error('handler broke'));
  });

  it('after cleanup closes what it showed and calls no callback again', async () => {
    const api = installFakeNotifications();
    const workers = installFakeServiceWorkers({ settled: false });
    const service = new BrowserNotificationService();
    const callback = vi.fn();
    service.onNotificationAction(callback);
    await service.sendNotification(BREAK);
    await service.sendNotification(BREAK);

    service.cleanup();
    expect(api.shown.map((shown) => shown.closed)).toEqual([true, true]);
    api.shown[0].click();
    workers.postFromWorker({ type: 'notification-action', action: 'take_break_action' });
    expect(callback).not.toHaveBeenCalled();
    expect(workers.messageListeners()).toBe(0);
  });
});
