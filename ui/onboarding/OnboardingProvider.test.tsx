import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createPreferenceStore } from '../storage/createPreferenceStore';
import { installFakeStoreHost, type StoreFiles } from '../test/fakeStoreHost';
import { OnboardingProvider } from './OnboardingProvider';
import { useOnboarding } from './useOnboarding';

// Lets one test hand the provider a store whose read fails, which the real backends never do.
vi.mock('../storage/createPreferenceStore', async (importOriginal) => {
  const real = await importOriginal<typeof import('../storage/createPreferenceStore')>();
  return { createPreferenceStore: vi.fn(real.createPreferenceStore) };
});

const ONBOARDING = 'preferences.onboarding';
const SETTINGS = 'preferences.settings';
const SET = 'plugin:store|set';
const EYES_AND_BACK =
  '{"breaks":{"back":true,"wrist":false,"eyes":true},"focusDuration":1800,"breakDuration":300,"snoozeDuration":300}';

// StrictMode through the renderer's own option, so mount effects run twice as in the app's development build.
const inProvider = { wrapper: OnboardingProvider, reactStrictMode: true };

/** Starts the provider over a fake host holding `files` and waits until the start-up read is done. */
async function startWithStore(files: StoreFiles = {}) {
  const storeHost = installFakeStoreHost(files);
  const hook = renderHook(() => useOnboarding(), inProvider);
  await waitFor(() => expect(hook.result.current.isLoading).toBe(false));
  const stored = (file: string, key: string) => storeHost.files[file]?.[key];
  return { ...storeHost, ...hook, stored };
}

/** Makes every store write fail whose key is `key`; others go through. */
function failWritesOf(storeHost: Awaited<ReturnType<typeof startWithStore>>, key: string) {
  storeHost.host.handle(SET, (args) => {
    if (args.key === key) throw new Error(`Command ${SET} not allowed by ACL`);
    return storeHost.commands[SET](args);
  });
}

describe('OnboardingProvider', () => {
  afterEach(() => {
    vi.mocked(createPreferenceStore).mockReset();
    vi.restoreAllMocks();
  });

  it.each([
    ['nothing stored', false, undefined],
    ['completed true', true, { completed: true }],
    ['completed false', false, { completed: false }],
    ['no completed member', false, {}],
    ['completed 0', false, { completed: 0 }],
    ['completed ""', false, { completed: '' }],
    ['completed null', false, { completed: null }],
    ['a truthy completed that is not a boolean', true, { completed: 'yes' }],
    ['a record that is not an object', false, true],
  ])('reads %s once at start as completed %j', async (_case, expected, record) => {
    const files: StoreFiles = record === undefined ? {} : { 'onboarding.json': { [ONBOARDING]: record } };
    const storeHost = installFakeStoreHost(files);
    const { result } = renderHook(() => useOnboarding(), inProvider);
    expect(result.current).toMatchObject({ isLoading: true, isOnboardingCompleted: false });

    await waitFor(() => expect(result.current.isLoading).toBe(false));
    expect(result.current.isOnboardingCompleted).toBe(expected);
    expect(storeHost.host.callsTo('plugin:store|get')).toEqual([{ rid: 1, key: ONBOARDING }]);
  });

  it('logs a failed start-up read and counts it as not completed', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    const failure = new Error('store unreadable');
    vi.mocked(createPreferenceStore).mockReturnValue({
      get: () => Promise.reject(failure),
      set: vi.fn(),
      remove: vi.fn(),
    });

    const { result } = renderHook(() => useOnboarding(), inProvider);
    await waitFor(() => expect(result.current.isLoading).toBe(false));
    expect(result.current.isOnboardingCompleted).toBe(false);
    expect(logged).toHaveBeenCalledWith('Error checking onboarding status:', failure);
  });

  it('completes only when both writes, issued together, are done; the settings record is replaced exactly', async () => {
    const { result, host, commands, stored } = await startWithStore({
      'settings.json': { [SETTINGS]: { focusDuration: 600, autoBreak: true, mood: 'calm' } },
    });
    const held: Array<() => void> = [];
    host.handle(SET, (args) => new Promise((resolve) => held.push(() => resolve(commands[SET](args)))));

    let completion: Promise<void> = Promise.resolve();
    act(() => {
      completion = result.current.completeOnboarding(['eyes', 'back']);
    });
    // Both writes are on their way before either has been answered.
    await waitFor(() => expect(held).toHaveLength(2));
    expect(
      host
        .callsTo(SET)
        .map((call) => call.key)
        .sort(),
    ).toEqual([ONBOARDING, SETTINGS]);

    await act(async () => held[0]());
    expect(result.current.isOnboardingCompleted).toBe(false);
    await act(async () => {
      held[1]();
      await completion;
    });
    expect(result.current.isOnboardingCompleted).toBe(true);
    expect(stored('onboarding.json', ONBOARDING)).toEqual({ completed: true });
    expect(JSON.stringify(stored('settings.json', SETTINGS))).toBe(EYES_AND_BACK);
  });

  it.each([ONBOARDING, SETTINGS])(
    'a failing write of %s is logged and passed on, leaves the step open, and a retry writes both again',
    async (failingKey) => {
      const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
      const storeHost = await startWithStore();
      const { result, host, commands, stored } = storeHost;
      failWritesOf(storeHost, failingKey);

      const failure = new Error(`Command ${SET} not allowed by ACL`);
      await act(() => expect(result.current.completeOnboarding(['wrist'])).rejects.toThrow(failure));
      expect(logged).toHaveBeenCalledWith('Error completing onboarding:', failure);
      expect(result.current.isOnboardingCompleted).toBe(false);
      expect(host.callsTo(SET)).toHaveLength(2);

      host.handle(SET, commands[SET]);
      await act(() => result.current.completeOnboarding(['wrist']));
      expect(result.current.isOnboardingCompleted).toBe(true);
      expect(stored('onboarding.json', ONBOARDING)).toEqual({ completed: true });
      expect(stored('settings.json', SETTINGS)).toEqual({
        breaks: { back: false, wrist: true, eyes: false },
        focusDuration: 1800,
        breakDuration: 300,
        snoozeDuration: 300,
      });
    },
  );

  it('resets a completed step by storing completed false', async () => {
    const { result, stored } = await startWithStore({ 'onboarding.json': { [ONBOARDING]: { completed: true } } });
    expect(result.current.isOnboardingCompleted).toBe(true);

    await act(() => result.current.resetOnboarding());
    expect(result.current.isOnboardingCompleted).toBe(false);
    expect(stored('onboarding.json', ONBOARDING)).toEqual({ completed: false });
  });

  it('logs and passes on a failed reset, and the step stays completed', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    const storeHost = await startWithStore({ 'onboarding.json': { [ONBOARDING]: { completed: true } } });
    failWritesOf(storeHost, ONBOARDING);

    const failure = new Error(`Command ${SET} not allowed by ACL`);
    await act(() => expect(storeHost.result.current.resetOnboarding()).rejects.toThrow(failure));
    expect(logged).toHaveBeenCalledWith('Error resetting onboarding:', failure);
    expect(storeHost.result.current.isOnboardingCompleted).toBe(true);
    expect(storeHost.stored('onboarding.json', ONBOARDING)).toEqual({ completed: true });
  });

  it('keeps both records in local storage in a plain browser', async () => {
    localStorage.setItem(SETTINGS, '{"focusDuration":600}');
    const { result } = renderHook(() => useOnboarding(), inProvider);
    await waitFor(() => expect(result.current.isLoading).toBe(false));
    expect(result.current.isOnboardingCompleted).toBe(false);

    await act(() => result.current.completeOnboarding(['back', 'eyes']));
    expect(result.current.isOnboardingCompleted).toBe(true);
    expect(localStorage.getItem(ONBOARDING)).toBe('{"completed":true}');
    expect(localStorage.getItem(SETTINGS)).toBe(EYES_AND_BACK);
  });
});

describe('useOnboarding', () => {
  it('fails outside its provider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(() => useOnboarding())).toThrow(
      new Error('useOnboarding must be used within an OnboardingProvider'),
    );
  });
});
