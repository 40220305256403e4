// Settings: the record, its defaults and storage key, and the provider that keeps it.
export { PREFERENCES } from './preferences';
export { defaultSettings, type BreakSelection, type BreakType, type Settings } from './Settings';
export { mergeStoredSettings } from './mergeStoredSettings';
export { SettingsProvider } from './SettingsProvider';
export { useSettings } from './useSettings';
export type { SettingsContextValue } from './SettingsContext';
