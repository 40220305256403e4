import { afterEach, describe, expect, it } from 'vitest';
import { installFakeStoreHost } from '../test/fakeStoreHost';
import { FileStoreBackend } from './FileStoreBackend';

const LOAD = 'plugin:store|load';
const failWith = (text: string) => () => {
  throw new Error(text);
};

describe('FileStoreBackend.parseKey', () => {
  it.each([
    ['preferences.onboarding', 'onboarding.json'],
    ['preferences.settings', 'settings.json'],
    ['settings.onboarding', 'onboarding.json'],
    ['onboarding-settings', 'onboarding.json'],
    ['preferences.theme', 'default.json'],
    ['', 'default.json'],
    ['preferences.Settings', 'default.json'],
    ['ONBOARDING', 'default.json'],
  ])('routes %j to %s and keeps the key', (key, fileName) => {
    expect(new FileStoreBackend().parseKey(key)).toEqual({ fileName, key });
  });
});

describe('FileStoreBackend', () => {
  it('reads, writes and removes a key in the store file of its route', async () => {
    const { host, files } = installFakeStoreHost({ 'settings.json': { 'preferences.settings': { autoBreak: true } } });
    const store = new FileStoreBackend();

    await expect(store.get('preferences.settings')).resolves.toEqual({ autoBreak: true });
    await store.set('preferences.onboarding', { completed: true });
    await store.set('preferences.theme', 'dark');
    await store.remove('preferences.settings');

    expect(files).toEqual({
      'settings.json': {},
      'onboarding.json': { 'preferences.onboarding': { completed: true } },
      'default.json': { 'preferences.theme': 'dark' },
    });
    expect(host.callsTo('plugin:store|set')).toEqual([
      { rid: 2, key: 'preferences.onboarding', value: { completed: true } },
      { rid: 3, key: 'preferences.theme', value: 'dark' },
    ]);
    expect(host.callsTo('plugin:store|delete')).toEqual([{ rid: 1, key: 'preferences.settings' }]);
    expect(store.stores).toEqual(
      new Map([
        ['settings.json', 1],
        ['onboarding.json', 2],
        ['default.json', 3],
      ]),
    );
  });

  it('opens each store file once, also when calls overlap', async () => {
    const { host } = installFakeStoreHost();
    const store = new FileStoreBackend();
    await Promise.all([store.get('preferences.settings'), store.get('preferences.settings')]);
    await store.set('preferences.settings', 1);
    await store.get('preferences.onboarding');
    expect(host.callsTo(LOAD)).toEqual([{ path: 'settings.json' }, { path: 'onboarding.json' }]);
  });

  it('keeps no handle after a failed load and loads again on the next call', async () => {
    const { host, commands } = installFakeStoreHost({ 'settings.json': { 'preferences.settings': 'kept' } });
    const store = new FileStoreBackend();

    host.handle(LOAD, failWith('folder not writable'));
    await expect(store.get('preferences.settings')).resolves.toBeNull();
    expect(store.stores.size).toBe(0);

    host.handle(LOAD, commands[LOAD]);
    await expect(store.get('preferences.settings')).resolves.toBe('kept');
    expect(host.callsTo(LOAD)).toHaveLength(2);
  });

  it.each([
    ['a key that was never written', null, {}],
    ['an answer whose exists is false', null, { 'plugin:store|get': () => ['stale', false] }],
    ['an answer that is not a pair', null, { 'plugin:store|get': () => ({ value: 1 }) }],
    ['a failing get', null, { 'plugin:store|get': failWith('no such store') }],
    ['a load that answers no handle', null, { [LOAD]: () => 'settings' }],
    ['a stored null', null, { 'plugin:store|get': () => [null, true] }],
    ['a stored false', false, { 'plugin:store|get': () => [false, true] }],
  ])('get reads %s as %j, never rejecting', async (_case, expected, overrides) => {
    const { host } = installFakeStoreHost();
    for (const [cmd, command] of Object.entries(overrides)) host.handle(cmd, command);
    await expect(new FileStoreBackend().get('preferences.settings')).resolves.toBe(expected);
  });

  it.each([
    ['set', LOAD],
    ['set', 'plugin:store|set'],
    ['remove', LOAD],
    ['remove', 'plugin:store|delete'],
  ] as const)('%s passes on a failing %s', async (operation, failing) => {
    const { host } = installFakeStoreHost();
    host.handle(failing, failWith('Command refused'));
    const store = new FileStoreBackend();
    const call = operation === 'set' ? store.set('preferences.settings', {}) : store.remove('preferences.settings');
    await expect(call).rejects.toThrow('Command refused');
  });
});

describe('FileStoreBackend with the store files that came with the page', () => {
  const handOver = () => {
    window.__STILLWANDER_STORED__ = {
      'settings.json': { 'preferences.settings': { focusDuration: 600 }, 'settings.cleared': null },
      'onboarding.json': ['not', 'a', 'file'],
    };
  };
  afterEach(() => delete window.__STILLWANDER_STORED__);

  it.each([
    ['a key of a handed file', 'preferences.settings', { value: { focusDuration: 600 } }],
    ['a key stored as null', 'settings.cleared', { value: null }],
    ['a key a handed file lacks', 'settings.missing', { value: null }],
    ['a key of a file handed as no object', 'preferences.onboarding', undefined],
    ['a key of a file not handed over', 'preferences.theme', undefined],
  ])('peeks %s without asking the host', (_case, key, expected) => {
    const { host } = installFakeStoreHost();
    handOver();
    expect(new FileStoreBackend().peek(key)).toEqual(expected);
    expect(host.calls).toEqual([]);
  });

  it('peeks nothing when the page got no files', () => {
    window.__STILLWANDER_STORED__ = 'not an object';
    expect(new FileStoreBackend().peek('preferences.settings')).toBeUndefined();
    delete window.__STILLWANDER_STORED__;
    expect(new FileStoreBackend().peek('preferences.settings')).toBeUndefined();
  });

  it('answers gets from a handed file until any store of the page changes it, then asks the host', async () => {
    const { host } = installFakeStoreHost({ 'settings.json': { 'preferences.settings': 'on disk' } });
    handOver();
    const [reader, writer] = [new FileStoreBackend(), new FileStoreBackend()];
    await expect(reader.get('preferences.settings')).resolves.toEqual({ focusDuration: 600 });
    expect(host.calls).toEqual([]);

    await writer.set('preferences.settings', { focusDuration: 900 });
    expect(reader.peek('preferences.settings')).toBeUndefined();
    await expect(reader.get('preferences.settings')).resolves.toEqual({ focusDuration: 900 });
  });
});
