import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { usePreferenceStore } from '../storage';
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
  // Nothing is written while this is set, so the defaults never replace a record not yet read.
  const [isLoading, setIsLoading] = useState(true);
  // StrictMode runs mount effects twice; a second read could land after a change and undo it.
  const readStarted = useRef(false);

  useEffect(() => {
    if (readStarted.current) return;
    readStarted.current = true;
    // The result replaces the record (merged over the defaults, not over the current record).
    // The component may go away first; a state update then is simply dropped by React.
    store
      .get(PREFERENCES.SETTINGS)
      .then((stored) => setSettings(mergeStoredSettings(stored)))
      .catch((error: unknown) => console.error('Failed to load settings:', error))
      .finally(() => setIsLoading(false));
  }, [store]);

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
