import { describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../test/fakeHost';
import { Channel } from './channel';
import { invoke } from './invoke';

describe('Channel', () => {
  it('travels as "__CHANNEL__:<id>" inside command arguments', async () => {
    const host = installFakeHost({ 'plugin:updater|download_and_install': () => null });
    const channel = new Channel();
    expect(JSON.stringify(channel)).toBe(`"__CHANNEL__:${channel.id}"`);

    await invoke('plugin:updater|download_and_install', { rid: 3, onEvent: channel });
    expect(host.callsTo('plugin:updater|download_and_install')).toEqual([
      { rid: 3, onEvent: `__CHANNEL__:${channel.id}` },
    ]);
  });

  it('routes each host message to the channel with its id only, in order', async () => {
    const progress: unknown[] = [];
    const host = installFakeHost({
      'plugin:updater|download_and_install': ({ onEvent }) => {
        host.sendToChannel(onEvent, { event: 'Started', data: { contentLength: 10 } });
        host.sendToChannel(onEvent, { event: 'Finished' });
        return null;
      },
    });
    const mine = new Channel<unknown>((message) => progress.push(message));
    const other = vi.fn();
    new Channel(other);

    await invoke('plugin:updater|download_and_install', { rid: 1, onEvent: mine });
    expect(progress).toEqual([{ event: 'Started', data: { contentLength: 10 } }, { event: 'Finished' }]);
    expect(other).not.toHaveBeenCalled();
  });

  it('uses the handler set last, and gives every channel its own id', () => {
    const host = installFakeHost();
    const channel = new Channel<number>();
    const late = vi.fn();
    channel.onmessage = late;
    host.sendToChannel(channel.id, 42);
    expect(late).toHaveBeenCalledWith(42);
    expect(new Channel().id).not.toBe(channel.id);
  });
});
