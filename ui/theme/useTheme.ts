import { useRequiredContext } from '../components/useRequiredContext';
import { ThemeContext, type ThemeContextValue } from './ThemeContext';

/** The current theme and its switch; only inside a `ThemeProvider`. */
export function useTheme(): ThemeContextValue {
  return useRequiredContext(ThemeContext, 'useTheme must be used within a ThemeProvider');
}
