import { createContext } from 'react';

export interface ThemeContextValue {
  isDark: boolean;
  /** Switches to the other theme; the page, the stored item and the host follow. */
  toggleTheme(): void;
}

export const ThemeContext = createContext<ThemeContextValue | null>(null);
