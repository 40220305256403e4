// The dark or light theme: the provider, its lookup and the header's switch.
export { ThemeProvider } from './ThemeProvider';
export { useTheme } from './useTheme';
export { ThemeToggle } from './ThemeToggle';
export type { ThemeContextValue } from './ThemeContext';
