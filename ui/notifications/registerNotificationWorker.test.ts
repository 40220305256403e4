import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeServiceWorkers } from '../test/fakeNotifications';
import { registerNotificationWorker } from './registerNotificationWorker';

afterEach(() => {
  vi.restoreAllMocks();
});

describe('registerNotificationWorker', () => {
  it('answers false without service workers', async () => {
    await expect(registerNotificationWorker()).resolves.toBe(false);
  });

  it('registers the worker module at the root once per page, however often it is asked', async () => {
    const workers = installFakeServiceWorkers();
    const logged = vi.spyOn(console, 'log').mockImplementation(() => {});
    const answers = await Promise.all([registerNotificationWorker(), registerNotificationWorker()]);
    await expect(registerNotificationWorker()).resolves.toBe(true);

    expect(answers).toEqual([true, true]);
    expect(workers.registered).toEqual([['/notification-worker.js', { scope: '/', type: 'module' }]]);
    expect(logged.mock.calls).toEqual([['SW registered:', 'http://localhost/']]);
  });

  it('logs a failed registration once and answers false to every ask', async () => {
    // As on the host's custom scheme, where service workers are refused.
    const workers = installFakeServiceWorkers({ settled: false });
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    const first = registerNotificationWorker();
    workers.finishRegistration(new TypeError('protocol must be HTTP or HTTPS'));

    expect([await first, await registerNotificationWorker()]).toEqual([false, false]);
    expect(workers.registered).toHaveLength(1);
    expect(logged.mock.calls).toEqual([
      ['Dynamic SW registration failed:', new TypeError('protocol must be HTTP or HTTPS')],
    ]);
  });
});
