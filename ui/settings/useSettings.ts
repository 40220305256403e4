import { useRequiredContext } from '../components/useRequiredContext';
import { SettingsContext, type SettingsContextValue } from './SettingsContext';

/** The settings of the running UI; only inside a `SettingsProvider`. */
export function useSettings(): SettingsContextValue {
  return useRequiredContext(SettingsContext, 'useSettings must be used within SettingsProvider');
}
