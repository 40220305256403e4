import { render, renderHook, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setAppTheme } from '../bridge';
import { installFakeHost } from '../test/fakeHost';
import { installFakeWindowMedia } from '../test/fakeWindowMedia';
import { ThemeProvider } from './ThemeProvider';
import { ThemeToggle } from './ThemeToggle';
import { useTheme } from './useTheme';

// Lets the plain-browser test see that the host is never asked (a call there would only fail quietly).
vi.mock('../bridge', async (importOriginal) => {
  const real = await importOriginal<typeof import('../bridge')>();
  return { ...real, setAppTheme: vi.fn(real.setAppTheme) };
});

const SET_APP_THEME = 'plugin:app|set_app_theme';

/** The header switch inside the provider, as the app starts it (StrictMode included). */
function startApp({ stored, prefersDark }: { stored: string | null; prefersDark: boolean }) {
  if (stored !== null) localStorage.setItem('theme', stored);
  installFakeWindowMedia({ prefersDark });
  render(<ThemeToggle />, { wrapper: ThemeProvider, reactStrictMode: true });
}

const pageIsDark = () => document.documentElement.classList.contains('dark');
const stored = () => localStorage.getItem('theme');

describe('ThemeProvider', () => {
  beforeEach(() => {
    // The page skeleton starts dark.
    document.documentElement.className = 'dark';
  });
  afterEach(() => {
    vi.mocked(setAppTheme).mockClear();
  });

  it.each([
    { stored: null, prefersDark: true, theme: 'dark', button: 'Switch to light theme' },
    { stored: null, prefersDark: false, theme: 'light', button: 'Switch to dark theme' },
    { stored: '', prefersDark: false, theme: 'light', button: 'Switch to dark theme' },
    { stored: 'light', prefersDark: true, theme: 'light', button: 'Switch to dark theme' },
    { stored: 'system', prefersDark: true, theme: 'light', button: 'Switch to dark theme' },
    { stored: 'dark', prefersDark: false, theme: 'dark', button: 'Switch to light theme' },
  ])('starts $theme from stored $stored with the system preferring dark $prefersDark, and stores it', (c) => {
    startApp(c);
    expect(pageIsDark()).toBe(c.theme === 'dark');
    expect(stored()).toBe(c.theme);
    expect(screen.getByRole('button', { name: c.button })).toBeInTheDocument();
  });

  it.each(['dark', 'light'])('two presses of the header switch return to %s and leave it stored', async (start) => {
    startApp({ stored: start, prefersDark: false });
    const user = userEvent.setup();

    await user.click(screen.getByRole('button', { name: /^Switch to/ }));
    expect(pageIsDark()).toBe(start !== 'dark');
    expect(stored()).toBe(start === 'dark' ? 'light' : 'dark');

    await user.click(screen.getByRole('button', { name: /^Switch to/ }));
    expect(pageIsDark()).toBe(start === 'dark');
    expect(stored()).toBe(start);
  });

  it('tells the host the starting theme once and every change after it', async () => {
    const host = installFakeHost({ [SET_APP_THEME]: () => null });
    startApp({ stored: null, prefersDark: true });
    await waitFor(() => expect(host.callsTo(SET_APP_THEME)).toEqual([{ theme: 'dark' }]));

    await userEvent.click(screen.getByRole('button', { name: 'Switch to light theme' }));
    await waitFor(() => expect(host.callsTo(SET_APP_THEME)).toEqual([{ theme: 'dark' }, { theme: 'light' }]));
  });

  it('themes the page even when the host refuses the theme', async () => {
    const host = installFakeHost({
      [SET_APP_THEME]: () => {
        throw new Error('Command plugin:app|set_app_theme not allowed by ACL');
      },
    });
    startApp({ stored: 'dark', prefersDark: false });
    await userEvent.click(screen.getByRole('button', { name: 'Switch to light theme' }));
    await waitFor(() => expect(host.callsTo(SET_APP_THEME)).toHaveLength(2));
    expect(pageIsDark()).toBe(false);
    expect(stored()).toBe('light');
  });

  it('does not ask for a host in a plain browser', async () => {
    startApp({ stored: null, prefersDark: false });
    await userEvent.click(screen.getByRole('button', { name: 'Switch to dark theme' }));
    expect(pageIsDark()).toBe(true);
    expect(setAppTheme).not.toHaveBeenCalled();
  });

  it('is required by useTheme', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(() => useTheme())).toThrow('useTheme must be used within a ThemeProvider');
    vi.mocked(console.error).mockRestore();
  });
});
