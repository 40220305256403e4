import { createContext } from 'react';
import type { Settings } from './Settings';

export interface SettingsContextValue {
  /** The current record; a change renders every consumer with the new one. */
  settings: Settings;
  /** The default record, for refilling a field the user left empty. */
  defaultSettings: Readonly<Settings>;
  /** Replaces each field named in `partial` whole (a `breaks` given here replaces all of it). */
  updateSettings(partial: Partial<Settings>): void;
  /** Returns every known field to its default. */
  resetSettings(): void;
}

export const SettingsContext = createContext<SettingsContextValue | null>(null);
