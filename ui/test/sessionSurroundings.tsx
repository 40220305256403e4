import { StrictMode, useSyncExternalStore, type ReactNode } from 'react';
import { afterEach, beforeEach, vi } from 'vitest';
import type { BreakHandlers, FocusHandler, NotificationContextValue } from '../notifications';
import { NotificationContext } from '../notifications/NotificationContext';
import { defaultSettings, type Settings, type SettingsContextValue } from '../settings';
import { SettingsContext } from '../settings/SettingsContext';
import type { TimerStatus, TrayContextValue, TrayHandlers } from '../tray';
import { TrayContext } from '../tray/TrayContext';

/**
 * The coordinator and the tray as the session sees them, recording what it hands them. The break
 * notification fails, as it does when permission is refused: the session must not care.
 */
export function sessionSurroundings({ permission = true } = {}) {
  const statuses: TimerStatus[] = [];
  const registered = {
    breakHandlers: [] as BreakHandlers[],
    focusHandlers: [] as FocusHandler[],
    trayHandlers: [] as TrayHandlers[],
  };
  const notifications = {
    permissionGranted: permission,
    isLoading: false,
    checkPermission: vi.fn(async () => permission),
    requestNotificationPermission: vi.fn(async () => false),
    sendNotification: vi.fn(async () => {}),
    requestUserAttention: vi.fn(async () => {}),
    sendBreakNotification: vi.fn(async () => Promise.reject(new Error('Notification permission denied'))),
    sendFocusNotification: vi.fn(async () => {}),
    withdrawQuestion: vi.fn(),
    setBreakHandlers: (handlers) => void registered.breakHandlers.push(handlers),
    setFocusHandler: (handler) => void registered.focusHandlers.push(handler),
  } satisfies NotificationContextValue;
  const tray: TrayContextValue = {
    updateNotifier: async (status) => void statuses.push(status),
    setTrayHandlers: (handlers) => void registered.trayHandlers.push(handlers),
    handleFocusWindow: vi.fn(async () => {}),
  };
  return { statuses, registered, notifications, tray };
}

export type SessionSurroundings = ReturnType<typeof sessionSurroundings>;

/** A settings record that the test changes, as the settings page would. */
export function settingsStore(initial: Settings) {
  let current = initial;
  const listeners = new Set<() => void>();
  return {
    get: () => current,
    subscribe: (listener: () => void) => {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
    change(partial: Partial<Settings>) {
      current = { ...current, ...partial };
      for (const listener of listeners) listener();
    },
  };
}

export type SettingsStore = ReturnType<typeof settingsStore>;

export function SessionProviders({
  env,
  store,
  children,
}: {
  env: SessionSurroundings;
  store: SettingsStore;
  children?: ReactNode;
}) {
  const settings = useSyncExternalStore(store.subscribe, store.get);
  const value: SettingsContextValue = { settings, defaultSettings, updateSettings: () => {}, resetSettings: () => {} };
  return (
    <StrictMode>
      <SettingsContext.Provider value={value}>
        <NotificationContext.Provider value={env.notifications}>
          <TrayContext.Provider value={env.tray}>{children}</TrayContext.Provider>
        </NotificationContext.Provider>
      </SettingsContext.Provider>
    </StrictMode>
  );
}

/**
 * Runs each test of the calling suite on fake timers, with the session's debug line (written on
 * every Start and Pause) kept out of the output but recorded for the test.
 */
export function runOnFakeTimers(): void {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.spyOn(console, 'debug').mockImplementation(() => {});
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });
}
