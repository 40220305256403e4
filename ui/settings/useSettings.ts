import { useContext } from 'react';
import { SettingsContext, type SettingsContextValue } from './SettingsContext';

/** The settings of the running UI; only inside a `SettingsProvider`. */
export function useSettings(): SettingsContextValue {
  const value = useContext(SettingsContext);
  if (!value) throw new Error('useSettings must be used within SettingsProvider');
  return value;
}
