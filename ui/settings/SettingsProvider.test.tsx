import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createPreferenceStore } from '../storage/createPreferenceStore';
import { installFakeStoreHost, type StoreFiles } from '../test/fakeStoreHost';
import { defaultSettings } from './Settings';
import { SettingsProvider } from './SettingsProvider';
import { useSettings } from './useSettings';

// Lets one test hand the provider a store whose read fails, which the real backends never do.
vi.mock('../storage/createPreferenceStore', async (importOriginal) => {
  const real = await importOriginal<typeof import('../storage/createPreferenceStore')>();
  return { createPreferenceStore: vi.fn(real.createPreferenceStore) };
});

const KEY = 'preferences.settings';
const SET = 'plugin:store|set';

// StrictMode through the renderer's own option: it runs every mount effect twice, as the app's
// development build does, which a StrictMode element inside a wrapper does not reliably do.
const inProvider = { wrapper: SettingsProvider, reactStrictMode: true };

/** Starts the provider over a fake host holding `files`; answers the hook and the fake. */
function startWithStore(files: StoreFiles = {}) {
  const storeHost = installFakeStoreHost(files);
  const hook = renderHook(() => useSettings(), inProvider);
  const writes = () => storeHost.host.callsTo(SET).map((call) => call.value);
  const stored = () => storeHost.files['settings.json']?.[KEY];
  return { ...storeHost, ...hook, writes, stored };
}

describe('SettingsProvider', () => {
  afterEach(() => {
    delete window.__STILLWANDER_STORED__;
    vi.mocked(createPreferenceStore).mockReset();
    vi.restoreAllMocks();
  });

  it('with nothing stored runs with the defaults and writes the full default record once', async () => {
    const { result, host, writes, stored } = startWithStore();
    expect(result.current.settings).toEqual(defaultSettings);
    await waitFor(() => expect(writes()).toHaveLength(1));

    expect(stored()).toEqual(defaultSettings);
    expect(result.current.settings).toEqual(defaultSettings);
    expect(host.callsTo('plugin:store|load')).toEqual([{ path: 'settings.json' }]);
    expect(host.callsTo('plugin:store|get')).toEqual([{ rid: 1, key: KEY }]);
  });

  it('holds a record that came with the page from its first render on, and reads nothing from the host', async () => {
    window.__STILLWANDER_STORED__ = { 'settings.json': { [KEY]: { focusDuration: 600 } } };
    const { result, host, writes } = startWithStore({ 'settings.json': { [KEY]: { focusDuration: 900 } } });
    const expected = { ...defaultSettings, focusDuration: 600 };
    // Before any promise has settled: no answer from a host could have come yet.
    expect(result.current.settings).toEqual(expected);
    await waitFor(() => expect(writes()).toEqual([expected]));
    expect(host.callsTo('plugin:store|get')).toEqual([]);
  });

  it('merges a partial stored record over the defaults and writes it back, unknown members included', async () => {
    const { result, writes, stored } = startWithStore({
      'settings.json': { [KEY]: { focusDuration: 600, breaks: { back: true }, mood: 'calm' } },
    });
    const expected = { ...defaultSettings, focusDuration: 600, breaks: { back: true }, mood: 'calm' };
    await waitFor(() => expect(writes()).toHaveLength(1));
    expect(result.current.settings).toEqual(expected);
    expect(stored()).toEqual(expected);

    act(() => result.current.updateSettings({ autoBreak: true }));
    await waitFor(() => expect(writes()).toHaveLength(2));
    expect(stored()).toEqual({ ...expected, autoBreak: true });
  });

  it('writes nothing before the read has finished, and the read replaces changes made meanwhile', async () => {
    const { host, commands } = installFakeStoreHost({ 'settings.json': { [KEY]: { focusDuration: 900 } } });
    let answerRead = () => {};
    host.handle('plugin:store|get', (args) => {
      return new Promise((resolve) => (answerRead = () => resolve(commands['plugin:store|get'](args))));
    });
    const { result } = renderHook(() => useSettings(), inProvider);
    await waitFor(() => expect(host.callsTo('plugin:store|get')).toHaveLength(1));

    act(() => result.current.updateSettings({ autoBreak: true }));
    expect(result.current.settings.autoBreak).toBe(true);
    await act(() => new Promise((resolve) => setTimeout(resolve, 20)));
    expect(host.callsTo(SET)).toEqual([]);

    await act(async () => answerRead());
    await waitFor(() => expect(host.callsTo(SET)).toHaveLength(1));
    expect(host.callsTo(SET)[0]).toEqual({ rid: 1, key: KEY, value: { ...defaultSettings, focusDuration: 900 } });
    expect(result.current.settings.autoBreak).toBe(false);
  });

  it('applies several updates of one event in order and writes the whole record', async () => {
    const { result, writes, stored } = startWithStore();
    await waitFor(() => expect(writes()).toHaveLength(1));

    act(() => {
      result.current.updateSettings({ focusDuration: 60, breaks: { eyes: true } });
      result.current.updateSettings({ breakDuration: 30 });
      result.current.updateSettings({ focusDuration: 120 });
    });
    const expected = { ...defaultSettings, focusDuration: 120, breakDuration: 30, breaks: { eyes: true } };
    expect(result.current.settings).toEqual(expected);
    await waitFor(() => expect(stored()).toEqual(expected));
    expect(writes()).toHaveLength(2);
  });

  it('resets every known field, breaks included, and keeps unknown members', async () => {
    const { result, writes, stored } = startWithStore({
      'settings.json': {
        [KEY]: { focusDuration: 1800, breaks: { back: true, wrist: false, eyes: true }, mood: 'calm' },
      },
    });
    await waitFor(() => expect(writes()).toHaveLength(1));

    act(() => result.current.resetSettings());
    expect(result.current.settings).toEqual({ ...defaultSettings, mood: 'calm' });
    await waitFor(() => expect(writes()).toHaveLength(2));
    expect(stored()).toEqual({ ...defaultSettings, mood: 'calm' });
  });

  it('logs a failed write, keeps the change and writes again at the next change', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { result, host, commands, writes, stored } = startWithStore();
    await waitFor(() => expect(writes()).toHaveLength(1));

    host.handle(SET, () => {
      throw new Error('Command plugin:store|set not allowed by ACL');
    });
    act(() => result.current.updateSettings({ autoFocus: false }));
    await waitFor(() => expect(logged).toHaveBeenCalledTimes(1));
    expect(logged).toHaveBeenCalledWith(
      'Failed to save settings:',
      new Error('Command plugin:store|set not allowed by ACL'),
    );
    expect(result.current.settings.autoFocus).toBe(false);

    host.handle(SET, commands[SET]);
    act(() => result.current.updateSettings({ snoozeDuration: 120 }));
    await waitFor(() => expect(stored()).toEqual({ ...defaultSettings, autoFocus: false, snoozeDuration: 120 }));
  });

  it('logs a failed read and writes the defaults', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    const failure = new Error('store unreadable');
    const store = { get: vi.fn(() => Promise.reject(failure)), set: vi.fn(() => Promise.resolve()), remove: vi.fn() };
    vi.mocked(createPreferenceStore).mockReturnValue(store);

    const { result } = renderHook(() => useSettings(), inProvider);
    await waitFor(() => expect(store.set).toHaveBeenCalledTimes(1));
    expect(logged).toHaveBeenCalledWith('Failed to load settings:', failure);
    expect(store.set).toHaveBeenCalledWith(KEY, defaultSettings);
    expect(store.get).toHaveBeenCalledTimes(1);
    expect(result.current.settings).toEqual(defaultSettings);
  });

  it('keeps the record in local storage in a plain browser', async () => {
    localStorage.setItem(KEY, '{"breakDuration":45}');
    const { result } = renderHook(() => useSettings(), inProvider);
    await waitFor(() => expect(result.current.settings.breakDuration).toBe(45));
    const stored = () => JSON.parse(localStorage.getItem(KEY) ?? 'null');
    await waitFor(() => expect(stored()).toEqual({ ...defaultSettings, breakDuration: 45 }));
  });

  it('hands out the frozen default record', async () => {
    const { result, writes } = startWithStore();
    expect(result.current.defaultSettings).toBe(defaultSettings);
    expect(Object.entries(defaultSettings)).toEqual([
      ['focusDuration', 1500],
      ['breakDuration', 300],
      ['snoozeDuration', 300],
      ['breaks', { back: true, wrist: true, eyes: true }],
      ['allowNotifications', true],
      ['autoBreak', false],
      ['autoFocus', true],
      ['awayAware', true],
      ['awayAfterMinutes', 5],
      ['holdBreaksWhenBusy', true],
      ['holdAtMostMinutes', 30],
    ]);
    expect(Object.keys(defaultSettings.breaks)).toEqual(['back', 'wrist', 'eyes']);
    expect(Object.isFrozen(defaultSettings) && Object.isFrozen(defaultSettings.breaks)).toBe(true);
    await waitFor(() => expect(writes()).toHaveLength(1));
  });
});

describe('useSettings', () => {
  it('fails outside its provider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(() => useSettings())).toThrow(
      new Error('useSettings must be used within SettingsProvider'),
    );
  });
});
