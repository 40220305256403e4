import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it, vi } from 'vitest';

// The worker script exactly as the browser build serves it, run against a fake worker scope.
const source = readFileSync(join(import.meta.dirname, '../../assets/public/notification-worker.js'), 'utf8');

function startWorker() {
  const listeners = new Map<string, (event: unknown) => void>();
  const pages = [{ postMessage: vi.fn() }, { postMessage: vi.fn() }];
  const scope = {
    addEventListener: (type: string, listener: (event: unknown) => void) => listeners.set(type, listener),
    clients: {
      matchAll: vi.fn(async () => pages),
      openWindow: vi.fn(async () => null),
      claim: vi.fn(async () => {}),
    },
    skipWaiting: vi.fn(async () => {}),
  };
  new Function('self', source)(scope);

  /** Dispatches one event to the worker and waits for the work it asked to be waited for. */
  async function dispatch(type: string, fields: Record<string, unknown> = {}) {
    const waits: Promise<unknown>[] = [];
    listeners.get(type)!({ ...fields, waitUntil: (work: Promise<unknown>) => waits.push(work) });
    await Promise.all(waits);
  }
  return { scope, pages, dispatch };
}

describe('notification worker', () => {
  it('a pressed button closes the notification and posts its action to every page it controls', async () => {
    const { scope, pages, dispatch } = startWorker();
    const notification = { close: vi.fn() };
    await dispatch('notificationclick', { notification, action: 'snooze_action' });

    expect(notification.close).toHaveBeenCalled();
    expect(scope.clients.matchAll).toHaveBeenCalledWith({ type: 'window' });
    for (const page of pages) {
      expect(page.postMessage.mock.calls).toEqual([[{ type: 'notification-action', action: 'snooze_action' }]]);
    }
    expect(scope.clients.openWindow).not.toHaveBeenCalled();
  });

  it('a click on the notification itself closes it and opens a window at "/"', async () => {
    const { scope, pages, dispatch } = startWorker();
    const notification = { close: vi.fn() };
    await dispatch('notificationclick', { notification, action: '' });

    expect(notification.close).toHaveBeenCalled();
    expect(scope.clients.openWindow.mock.calls).toEqual([['/']]);
    expect(pages[0].postMessage).not.toHaveBeenCalled();
  });

  it('activates a waiting worker only when asked, and takes over the open pages when active', async () => {
    const { scope, dispatch } = startWorker();
    await dispatch('message', { data: { type: 'OTHER' } });
    await dispatch('message', { data: null });
    expect(scope.skipWaiting).not.toHaveBeenCalled();
    await dispatch('message', { data: { type: 'SKIP_WAITING' } });
    expect(scope.skipWaiting).toHaveBeenCalledTimes(1);

    await dispatch('activate');
    expect(scope.clients.claim).toHaveBeenCalledTimes(1);
  });
});
