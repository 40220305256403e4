import { describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../test/fakeHost';
import { CLOSE_REQUESTED_EVENT, getCurrentWindow, type CloseRequestedEvent } from './window';

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
const windowCommands = (answers: Record<string, unknown> = {}) =>
  Object.fromEntries(
    ['is_visible', 'is_minimized', 'show', 'hide', 'unminimize', 'set_focus', 'destroy', 'request_user_attention'].map(
      (name) => [`plugin:window|${name}`, () => answers[name] ?? null],
    ),
  );

describe('getCurrentWindow', () => {
  it('is the main window', () => {
    expect(getCurrentWindow().label).toBe('main');
    expect(getCurrentWindow()).toBe(getCurrentWindow());
  });

  it('passes the window label to every window command and returns the answers', async () => {
    const host = installFakeHost(windowCommands({ is_visible: true, is_minimized: false }));
    const main = getCurrentWindow();
    await expect(main.isVisible()).resolves.toBe(true);
    await expect(main.isMinimized()).resolves.toBe(false);
    await main.show();
    await main.unminimize();
    await main.setFocus();
    await main.hide();
    await main.destroy();
    expect(host.calls).toEqual(
      ['is_visible', 'is_minimized', 'show', 'unminimize', 'set_focus', 'hide', 'destroy'].map((name) => ({
        cmd: `plugin:window|${name}`,
        args: { label: 'main' },
      })),
    );
  });

  it.each([['critical'], ['informational'], [null]] as const)('requests user attention %j', async (kind) => {
    const host = installFakeHost(windowCommands());
    await getCurrentWindow().requestUserAttention(kind);
    expect(host.callsTo('plugin:window|request_user_attention')).toEqual([{ label: 'main', value: kind }]);
  });
});

describe('onCloseRequested', () => {
  it('destroys the window after the handlers ran when none prevented the close', async () => {
    const host = installFakeHost(windowCommands());
    const seen: CloseRequestedEvent[] = [];
    const unlistenA = await getCurrentWindow().onCloseRequested((event) => void seen.push(event));
    const unlistenB = await getCurrentWindow().onCloseRequested((event) => void seen.push(event));
    expect(host.callsTo('plugin:event|listen')).toEqual([{ event: CLOSE_REQUESTED_EVENT }]);

    host.emit(CLOSE_REQUESTED_EVENT, { label: 'main' });
    await settle();
    expect(seen).toHaveLength(2);
    expect(seen[0]).toBe(seen[1]);
    expect(host.callsTo('plugin:window|destroy')).toEqual([{ label: 'main' }]);
    unlistenA();
    unlistenB();
  });

  it('keeps the window when a handler, even an asynchronous one, prevents the close', async () => {
    const host = installFakeHost(windowCommands());
    const after = vi.fn();
    const unlistenA = await getCurrentWindow().onCloseRequested(async (event) => {
      await Promise.resolve();
      event.preventDefault();
      void getCurrentWindow().hide();
    });
    const unlistenB = await getCurrentWindow().onCloseRequested((event) => after(event.isPreventDefault()));

    host.emit(CLOSE_REQUESTED_EVENT, { label: 'main' });
    await settle();
    expect(after).toHaveBeenCalledWith(true); // handlers run in turn, each after the previous settled
    expect(host.callsTo('plugin:window|hide')).toEqual([{ label: 'main' }]);
    expect(host.callsTo('plugin:window|destroy')).toEqual([]);
    unlistenA();
    unlistenB();
  });

  it('ignores close requests of other windows', async () => {
    const host = installFakeHost(windowCommands());
    const handler = vi.fn();
    const unlisten = await getCurrentWindow().onCloseRequested(handler);
    host.emit(CLOSE_REQUESTED_EVENT, { label: 'settings' });
    await settle();
    expect(handler).not.toHaveBeenCalled();
    expect(host.callsTo('plugin:window|destroy')).toEqual([]);
    unlisten();
  });

  it('still destroys the window when a handler throws without preventing', async () => {
    const host = installFakeHost(windowCommands());
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    const unlisten = await getCurrentWindow().onCloseRequested(() => {
      throw new Error('broken handler');
    });
    host.emit(CLOSE_REQUESTED_EVENT, { label: 'main' });
    await settle();
    expect(logged).toHaveBeenCalledWith('Close-request handler failed:', new Error('broken handler'));
    expect(host.callsTo('plugin:window|destroy')).toEqual([{ label: 'main' }]);
    unlisten();
  });

  it('gives the event back to the host when the last handler goes, and listens anew later', async () => {
    const host = installFakeHost(windowCommands());
    const first = vi.fn();
    const unlistenFirst = await getCurrentWindow().onCloseRequested(first);
    unlistenFirst();
    await settle();
    expect(host.callsTo('plugin:event|unlisten')).toEqual([{ event: CLOSE_REQUESTED_EVENT }]);
    expect(host.isListening(CLOSE_REQUESTED_EVENT)).toBe(false);

    const second = vi.fn((event: CloseRequestedEvent) => event.preventDefault());
    const unlistenSecond = await getCurrentWindow().onCloseRequested(second);
    host.emit(CLOSE_REQUESTED_EVENT, { label: 'main' });
    await settle();
    expect(first).not.toHaveBeenCalled();
    expect(second).toHaveBeenCalledTimes(1);
    unlistenSecond();
  });
});
