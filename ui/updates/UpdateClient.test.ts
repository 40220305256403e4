import { describe, expect, it } from 'vitest';
import { installFakeHost } from '../test/fakeHost';
import { pendingUpdate } from '../test/fakeUpdaterHost';
import { UpdateClient } from './UpdateClient';

describe('UpdateClient.checkForUpdates', () => {
  it.each([
    [null, null],
    [pendingUpdate, { version: '0.3.0', date: '2026-12-01T09:30:00Z', body: 'Calmer break dialog' }],
    [
      { ...pendingUpdate, date: null, body: null },
      { version: '0.3.0', date: '', body: '' },
    ],
  ])('asks the host without arguments and keeps version, date and body of %j', async (answer, info) => {
    const host = installFakeHost({ 'plugin:updater|check': () => answer });
    expect(await new UpdateClient().checkForUpdates()).toEqual(info);
    expect(host.callsTo('plugin:updater|check')).toEqual([{}]);
  });
});

describe('UpdateClient.availability', () => {
  it.each([
    ['package-managed', 'package-managed'],
    ['no-channel', 'no-channel'],
    ['self-updating', 'self-updating'],
    ['something newer', 'self-updating'],
  ])("takes the host's %j as %j", async (answer, availability) => {
    installFakeHost({ 'plugin:updater|availability': () => answer });
    expect(await new UpdateClient().availability()).toBe(availability);
  });

  it('takes a copy whose host cannot tell as updating itself, so that its checks go on', async () => {
    installFakeHost({
      'plugin:updater|availability': () => {
        throw new Error('not allowed');
      },
    });
    expect(await new UpdateClient().availability()).toBe('self-updating');
  });
});
