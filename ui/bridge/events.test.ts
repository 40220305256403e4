import { describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../test/fakeHost';
import { emit, listen } from './events';

// Each test uses its own event names: registrations live as long as the page.
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('listen', () => {
  it('fans one delivered event out to every handler of its name, with name and payload', async () => {
    const host = installFakeHost();
    const first = vi.fn();
    const second = vi.fn();
    const other = vi.fn();
    await listen('tick', first);
    await listen('tick', second);
    await listen('tock', other);

    host.emit('tick', { timeLeft: 3 });
    expect(first).toHaveBeenCalledWith({ event: 'tick', payload: { timeLeft: 3 } });
    expect(second).toHaveBeenCalledWith({ event: 'tick', payload: { timeLeft: 3 } });
    expect(other).not.toHaveBeenCalled();
  });

  it('registers a name with the host once, when its first handler comes, and drops it with the last', async () => {
    const host = installFakeHost();
    const unlistenA = await listen('store://change', () => {});
    const unlistenB = await listen('store://change', () => {});
    expect(host.callsTo('plugin:event|listen')).toEqual([{ event: 'store://change' }]);

    unlistenA();
    unlistenA(); // a second call removes nothing more
    await settle();
    expect(host.callsTo('plugin:event|unlisten')).toEqual([]);
    expect(host.isListening('store://change')).toBe(true);

    unlistenB();
    await settle();
    expect(host.callsTo('plugin:event|unlisten')).toEqual([{ event: 'store://change' }]);
    expect(host.isListening('store://change')).toBe(false);

    await listen('store://change', () => {});
    expect(host.callsTo('plugin:event|listen')).toHaveLength(2);
  });

  it('shares one pending registration between handlers added at the same time', async () => {
    const host = installFakeHost();
    await Promise.all([listen('both', () => {}), listen('both', () => {})]);
    expect(host.callsTo('plugin:event|listen')).toEqual([{ event: 'both' }]);
  });

  it('stops calling a removed handler while the others go on', async () => {
    const host = installFakeHost();
    const kept = vi.fn();
    const removed = vi.fn();
    await listen('single-instance', kept);
    const unlisten = await listen('single-instance', removed);
    unlisten();

    host.emit('single-instance', { args: [] });
    expect(kept).toHaveBeenCalledTimes(1);
    expect(removed).not.toHaveBeenCalled();
  });

  it('keeps fanning out when one handler throws, and logs the failure', async () => {
    const host = installFakeHost();
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    const after = vi.fn();
    await listen('faulty', () => {
      throw new Error('boom');
    });
    await listen('faulty', after);

    host.emit('faulty', 1);
    expect(after).toHaveBeenCalledTimes(1);
    expect(logged).toHaveBeenCalledWith('Handler of event faulty failed:', new Error('boom'));
  });

  it('rejects with the host failure and forgets the handler, so a later listen asks again', async () => {
    const host = installFakeHost({
      'plugin:event|listen': () => {
        throw new Error('Command plugin:event|listen: argument `event` must be a string');
      },
    });
    const handler = vi.fn();
    await expect(listen('refused', handler)).rejects.toThrow('argument `event` must be a string');

    host.handle('plugin:event|listen', () => null);
    await listen('refused', () => {});
    expect(host.callsTo('plugin:event|listen')).toHaveLength(2);
    expect(host.callsTo('plugin:event|unlisten')).toEqual([]);
  });

  it('rejects without a host', async () => {
    await expect(listen('nowhere', () => {})).rejects.toThrow(/host is not present/);
  });
});

describe('emit', () => {
  it('sends the event through the host, which delivers it to listeners of this page too', async () => {
    const host = installFakeHost();
    const handler = vi.fn();
    await listen('notification-action', handler);

    await emit('notification-action', 'take_break_action');
    expect(host.callsTo('plugin:event|emit')).toEqual([{ event: 'notification-action', payload: 'take_break_action' }]);
    expect(handler).toHaveBeenCalledWith({ event: 'notification-action', payload: 'take_break_action' });
  });
});
