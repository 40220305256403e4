import { useCallback, useEffect, useMemo, useState, type ReactNode } from 'react';
import { usePreferenceStore, useStartupRead } from '../storage';
import { mergeStoredSettings } from './mergeStoredSettings';
import { PREFERENCES } from './preferences';
import { defaultSettings, type Settings } from './Settings';
import { SettingsContext, type SettingsContextValue } from './SettingsContext';

/**
 * Owns the one settings record of the running UI. It starts from the defaults, reads the stored
 * record once, and from then on writes the whole record after every change (and once right
 * after the read, which fills in the defaults of fields the stored record lacked).
 */
export function SettingsProvider({ children }: { children?: ReactNode }) {
  const store = usePreferenceStore();
  const [settings, setSettings] = useState<Settings>(defaultSettings);
  // The read result replaces the record (merged over the defaults, not over the current record).
  // Nothing is written while it is under way, so the defaults never replace a record not yet read.
  const isLoading = useStartupRead(
    store,
    PREFERENCES.SETTINGS,
    (stored) => setSettings(mergeStoredSettings(stored)),
    (error) => console.error('Failed to load settings:', error),
  );

  useEffect(() => {
    if (isLoading) return;
    store.set(PREFERENCES.SETTINGS, settings).catch((error: unknown) => {
      console.error('Failed to save settings:', error);
    });
  }, [store, settings, isLoading]);

  // Functional updates, so several calls in one event each build on the one before.
  const updateSettings = useCallback((partial: Partial<Settings>) => {
    setSettings((current) => ({ ...current, ...partial }));
  }, []);
  // Members the program does not know are kept here too, so they survive every write.
  const resetSettings = useCallback(() => {
    setSettings((current) => ({ ...current, ...defaultSettings }));
  }, []);

  const value = useMemo<SettingsContextValue>(
    () => ({ settings, defaultSettings, updateSettings, resetSettings }),
    [settings, updateSettings, resetSettings],
  );
  return <SettingsContext.Provider value={value}>{children}</SettingsContext.Provider>;
}
