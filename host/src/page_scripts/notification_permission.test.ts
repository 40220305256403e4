import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it, vi } from 'vitest';

const scriptSource = readFileSync(join(import.meta.dirname, 'notification_permission.js'), 'utf8');

type Answer = { ok: true; value: unknown } | { ok: false; error: string };
type NotificationApi = { permission: string; requestPermission(callback?: (state: string) => void): Promise<string> };

// Runs the script against its own parsed document and a host that answers each command with
// `answer`; answers the page's Notification and the commands the host received.
function startScript(answer: (cmd: string) => Answer) {
  const document = Object.assign(new EventTarget(), { readyState: 'complete' });
  const window: { Notification?: NotificationApi } = {};
  const received: string[] = [];
  document.addEventListener('stillwander:invoke', (event) => {
    const { id, cmd } = JSON.parse((event as CustomEvent<string>).detail);
    received.push(cmd);
    queueMicrotask(() =>
      document.dispatchEvent(new CustomEvent('stillwander:reply', { detail: JSON.stringify({ id, ...answer(cmd) }) })),
    );
  });
  new Function('window', 'document', scriptSource)(window, document);
  return { Notification: window.Notification!, received, document };
}

describe("the page's notification permission", () => {
  it.each([
    ['granted', { ok: true, value: 'granted' } as const, 'granted'],
    ['denied', { ok: true, value: 'denied' } as const, 'denied'],
    ['a failed call', { ok: false, error: 'Command plugin:notification|permission_state failed' } as const, 'denied'],
  ])('reads "default" until the host answers, then the answer (%s)', async (_case, answer, permission) => {
    const page = startScript(() => answer);
    expect(page.received).toEqual(['plugin:notification|permission_state']);
    expect(page.Notification.permission).toBe('default');
    await vi.waitFor(() => expect(page.Notification.permission).toBe(permission));
  });

  it('asks the host on request, hands the answer to the promise and the callback, and keeps it', async () => {
    let state = 'denied';
    const page = startScript(() => ({ ok: true, value: state }));
    await vi.waitFor(() => expect(page.Notification.permission).toBe('denied'));

    state = 'granted';
    const callback = vi.fn();
    expect(await page.Notification.requestPermission(callback)).toBe('granted');
    expect(callback).toHaveBeenCalledExactlyOnceWith('granted');
    expect(page.Notification.permission).toBe('granted');
    expect(page.received.at(-1)).toBe('plugin:notification|request_permission');
  });

  it("ignores replies to other callers' calls", async () => {
    const page = startScript(() => ({ ok: true, value: 'granted' }));
    page.document.dispatchEvent(
      new CustomEvent('stillwander:reply', { detail: JSON.stringify({ id: 1, ok: true, value: 'denied' }) }),
    );
    await vi.waitFor(() => expect(page.Notification.permission).toBe('granted'));
  });

  it('refuses to construct a notification of its own', () => {
    const page = startScript(() => ({ ok: true, value: 'granted' }));
    expect(() => new (page.Notification as unknown as new (title: string) => object)('Hi')).toThrow(TypeError);
  });
});
