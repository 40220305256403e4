import type { AppTheme } from '../bridge';

/** The local-storage item that remembers the user's theme between starts. */
export const THEME_STORAGE_KEY = 'theme';

/**
 * The theme to start with. A remembered "dark" wins; with nothing remembered (absent or empty)
 * the system's colour-scheme preference decides; any other remembered text means light, so a
 * damaged item falls back to the look the page can always show.
 */
export function chooseInitialTheme(stored: string | null, systemPrefersDark: boolean): AppTheme {
  if (stored === 'dark') return 'dark';
  if (stored === null || stored === '') return systemPrefersDark ? 'dark' : 'light';
  return 'light';
}

/** Whether the system asks for a dark colour scheme; false where the page cannot ask. */
export function systemPrefersDark(): boolean {
  return typeof window.matchMedia === 'function' && window.matchMedia('(prefers-color-scheme: dark)').matches;
}
