import { Moon, Sun } from 'lucide-react';
import { Button } from '../components/button';
import { useTheme } from './useTheme';

/** The header's theme switch: a sun offers the light theme, a moon the dark one. */
export function ThemeToggle() {
  const { isDark, toggleTheme } = useTheme();
  const Icon = isDark ? Sun : Moon;
  return (
    <Button
      variant="ghost"
      size="icon"
      onClick={toggleTheme}
      aria-label={isDark ? 'Switch to light theme' : 'Switch to dark theme'}
      title={isDark ? 'Switch to light theme' : 'Switch to dark theme'}
    >
      <Icon aria-hidden className="size-5 text-neutral-700 dark:text-neutral-300" />
    </Button>
  );
}
