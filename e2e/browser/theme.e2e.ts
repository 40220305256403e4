// The theme in a plain browser: the first choice (stored item, else the system's preference), the
// header button that switches it, and the item "theme" that carries it over a reload.
import { describe, expect, it } from 'vitest';
import { narrow, saveScreenshot, storedText, useBrowser, wide } from './harness/browser';
import {
  breakCard,
  isDark,
  onboardingHeading,
  returningUser,
  sidebarPlacement,
  sidebarSheet,
  sidebarToggle,
  themeButton,
  themeIcon,
} from './harness/shell-page';

describe('the theme', () => {
  const browser = useBrowser();

  it.each([
    { system: 'dark', stored: null, dark: true, written: 'dark' },
    { system: 'light', stored: null, dark: false, written: 'light' },
    { system: 'dark', stored: '', dark: true, written: 'dark' },
    { system: 'dark', stored: 'light', dark: false, written: 'light' },
    { system: 'light', stored: 'dark', dark: true, written: 'dark' },
    { system: 'dark', stored: 'system', dark: false, written: 'light' },
  ] as const)(
    'system prefers $system, item "theme" $stored: dark $dark, $written written',
    async ({ system, stored, dark, written }) => {
      const localStorage: Record<string, string> = { ...returningUser };
      if (stored !== null) localStorage.theme = stored;
      const page = await browser.open('/', { colorScheme: system, localStorage });
      await sidebarToggle(page).waitFor();
      await expect.poll(() => storedText(page, 'theme')).toBe(written);
      expect(await isDark(page)).toBe(dark);
    },
  );

  it.each([
    { size: wide, name: '1280' },
    { size: narrow, name: '700' },
  ])('the header button switches light ↔ dark, and the choice survives a reload ($name px)', async ({ size, name }) => {
    const page = await browser.open('/', { viewport: size, colorScheme: 'light', localStorage: returningUser });
    await sidebarToggle(page).waitFor();
    await expect.poll(() => storedText(page, 'theme')).toBe('light');
    expect(await isDark(page)).toBe(false);
    expect(await themeIcon(page)).toBe('moon');

    await themeButton(page).click();
    await expect.poll(() => isDark(page)).toBe(true);
    expect(await storedText(page, 'theme')).toBe('dark');
    expect(await themeIcon(page)).toBe('sun');
    await saveScreenshot(page, `main-sidebar-closed-dark-${name}`);

    await page.reload();
    await sidebarToggle(page).waitFor();
    expect(await isDark(page)).toBe(true);
    await page.keyboard.press('Control+b');
    if (size === narrow) await sidebarSheet(page).waitFor();
    else await expect.poll(() => sidebarPlacement(page)).toBe('open');
    await saveScreenshot(page, `main-sidebar-open-dark-${name}`);
    await page.keyboard.press('Escape');

    await themeButton(page).click();
    await expect.poll(() => isDark(page)).toBe(false);
    expect(await storedText(page, 'theme')).toBe('light');
    await page.reload();
    await sidebarToggle(page).waitFor();
    expect(await isDark(page)).toBe(false);
  });

  it('the onboarding screen in the dark theme', async () => {
    const page = await browser.open('/', { colorScheme: 'dark' });
    await onboardingHeading(page).waitFor();
    await breakCard(page, 'Eye Strain').click();
    expect(await isDark(page)).toBe(true);
    await saveScreenshot(page, 'onboarding-eyes-selected-dark-1280');
  });
});
