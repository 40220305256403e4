import { useCallback, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { isHostPresent, setAppTheme, type AppTheme } from '../bridge';
import { chooseInitialTheme, systemPrefersDark, THEME_STORAGE_KEY } from './chooseInitialTheme';
import { ThemeContext, type ThemeContextValue } from './ThemeContext';

/**
 * Marks the page, remembers the choice and tells the host, so that the window's native parts
 * match the page. The host's answer does not matter to the page: it is themed either way.
 */
function applyTheme(theme: AppTheme): void {
  document.documentElement.classList.toggle('dark', theme === 'dark');
  localStorage.setItem(THEME_STORAGE_KEY, theme);
  if (isHostPresent()) setAppTheme(theme).catch(() => {});
}

/**
 * Holds the dark or light theme. The choice is made once at creation and written back at once,
 * so a theme taken from the system's preference stays in force at later starts even when that
 * preference changes.
 */
export function ThemeProvider({ children }: { children?: ReactNode }) {
  const [theme, setTheme] = useState<AppTheme>(() =>
    chooseInitialTheme(localStorage.getItem(THEME_STORAGE_KEY), systemPrefersDark()),
  );
  // StrictMode runs mount effects twice; the host hears about each theme once.
  const applied = useRef<AppTheme | null>(null);

  // Before the first paint, so a light choice never flashes the skeleton's dark page.
  useLayoutEffect(() => {
    if (applied.current === theme) return;
    applied.current = theme;
    applyTheme(theme);
  }, [theme]);

  const toggleTheme = useCallback(() => setTheme((current) => (current === 'dark' ? 'light' : 'dark')), []);
  const value = useMemo<ThemeContextValue>(() => ({ isDark: theme === 'dark', toggleTheme }), [theme, toggleTheme]);
  return <ThemeContext.Provider value={value}>{children}</ThemeContext.Provider>;
}
