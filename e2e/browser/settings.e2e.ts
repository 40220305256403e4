// The settings page in a plain browser: the minute fields, presets, switches and reset, kept in
// local storage over a reload; the keyboard's way through it; and how it looks in both themes
// on a wide and a narrow window.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { narrow, saveScreenshot, storedJson, storedText, useBrowser, wide } from './harness/browser';
import {
  defaultSettings,
  durationField,
  isOn,
  message,
  settingSwitch,
  settingsHeading,
  shownMinutes,
} from './harness/settings-page';
import { isDark, returningUser, startMessageGone, themeIcon } from './harness/shell-page';

const storedSettings = (page: Page) => storedJson(page, 'preferences.settings');
const transitionsEnded = (page: Page) =>
  page.waitForFunction(() => document.getAnimations().every((animation) => animation.playState !== 'running'));

describe('the settings page', () => {
  const browser = useBrowser();

  async function openSettings(options: Parameters<typeof browser.open>[1] = {}): Promise<Page> {
    const page = await browser.open('/settings', { localStorage: returningUser, ...options });
    await settingsHeading(page).waitFor();
    await expect.poll(() => storedSettings(page)).toEqual(defaultSettings);
    return page;
  }

  it('keeps typed minutes and switched flags, which survive a reload', async () => {
    const page = await openSettings();

    await durationField(page, 'focus').fill('');
    await durationField(page, 'focus').pressSequentially('45x');
    await durationField(page, 'break').fill('');
    await expect.poll(() => storedSettings(page)).toMatchObject({ focusDuration: 2700, breakDuration: 0 });
    expect(await durationField(page, 'focus').inputValue()).toBe('45');
    // Leaving the emptied field fills in the default.
    await page.keyboard.press('Tab');
    await durationField(page, 'snooze').fill('');
    await durationField(page, 'snooze').pressSequentially('-999');
    await settingSwitch(page, 'Auto Start Break').click();
    await settingSwitch(page, 'Enable Notifications').click();
    await settingSwitch(page, "Notice when I'm away").click();
    await page.getByLabel('Away after (minutes)', { exact: true }).fill('12');

    const changed = {
      ...defaultSettings,
      focusDuration: 2700,
      breakDuration: 300,
      snoozeDuration: 59940,
      autoBreak: true,
      allowNotifications: false,
      awayAware: false,
      awayAfterMinutes: 12,
    };
    await expect.poll(() => storedSettings(page)).toEqual(changed);
    await page.reload();
    await settingsHeading(page).waitFor();
    await expect.poll(() => shownMinutes(page)).toEqual(['45', '5', '999']);
    expect(await isOn(page, 'Auto Start Break')).toBe(true);
    expect(await isOn(page, 'Auto Start Focus')).toBe(true);
    expect(await isOn(page, 'Enable Notifications')).toBe(false);
    expect(await isOn(page, "Notice when I'm away")).toBe(false);
    expect(await page.getByLabel('Away after (minutes)', { exact: true }).inputValue()).toBe('12');
    expect(await storedSettings(page)).toEqual(changed);
  });

  it('applies a preset over the durations only, and resets everything to the defaults', async () => {
    const page = await openSettings();
    await settingSwitch(page, 'Auto Start Focus').click();
    await page.getByRole('button', { name: 'Deep Work (50/5)' }).click();
    await message(page, 'Applied Deep Work preset').waitFor();
    const deepWork = { ...defaultSettings, focusDuration: 3000, autoFocus: false };
    await expect.poll(() => storedSettings(page)).toEqual(deepWork);
    expect(await shownMinutes(page)).toEqual(['50', '5', '5']);

    await page.reload();
    await settingsHeading(page).waitFor();
    await expect.poll(() => shownMinutes(page)).toEqual(['50', '5', '5']);
    expect(await isOn(page, 'Auto Start Focus')).toBe(false);

    await page.getByRole('button', { name: 'Reset to Defaults' }).click();
    await message(page, 'Settings reset to defaults').waitFor();
    await expect.poll(() => storedSettings(page)).toEqual(defaultSettings);
    expect(await shownMinutes(page)).toEqual(['25', '5', '5']);
    expect(await isOn(page, 'Auto Start Focus')).toBe(true);
  });

  it('"Dark Mode" switches the theme as the header button does; the reset leaves it', async () => {
    const page = await openSettings({ colorScheme: 'light' });
    expect(await isOn(page, 'Dark Mode')).toBe(false);

    await settingSwitch(page, 'Dark Mode').click();
    await expect.poll(() => isDark(page)).toBe(true);
    expect(await themeIcon(page)).toBe('sun');
    expect(await storedText(page, 'theme')).toBe('dark');

    await page.getByRole('button', { name: 'Reset to Defaults' }).click();
    await message(page, 'Settings reset to defaults').waitFor();
    expect(await isDark(page)).toBe(true);
    expect(await isOn(page, 'Dark Mode')).toBe(true);
  });

  it('without a host, start at login stays off and the footer has no version', async () => {
    const page = await openSettings();
    // Once the failed update check's message has gone, only what the press raises can be in view.
    await startMessageGone(page);
    await settingSwitch(page, 'Start on system boot').click();
    // A message raised by the press would be in view before this one.
    await page.getByRole('button', { name: 'Light Mode (25/5)' }).click();
    await message(page, 'Applied Light Mode preset').waitFor();
    expect(await page.locator('[data-sonner-toast]').allTextContents()).toEqual(['Applied Light Mode preset']);
    expect(await isOn(page, 'Start on system boot')).toBe(false);
    expect(await page.getByTestId('app-version').textContent()).toBe('Version ');
  });

  it('is walked with Tab in reading order, with the focus drawn on each control', async () => {
    const page = await openSettings();
    await page.getByRole('button', { name: 'Deep Work (50/5)' }).focus();
    const seen: Array<{ name: string; focusDrawn: boolean }> = [];
    for (let step = 0; step < 16; step += 1) {
      // The ring fades in and out: each look is read once it has settled.
      await transitionsEnded(page);
      const control = await page.evaluateHandle(() => document.activeElement as HTMLElement);
      const [name, focusedLook] = await control.evaluate((element) => [
        (element.id && document.querySelector(`label[for="${element.id}"]`)?.textContent) || element.textContent,
        getComputedStyle(element).boxShadow,
      ]);
      // Each step is a real key press: only the keyboard's focus shows the ring.
      await page.keyboard.press('Tab');
      await transitionsEnded(page);
      const restingLook = await control.evaluate((element) => getComputedStyle(element).boxShadow);
      seen.push({ name: name ?? '', focusDrawn: focusedLook !== restingLook });
    }
    expect(seen).toEqual(
      [
        'Deep Work (50/5)',
        'Light Mode (25/5)',
        'Focus Duration (minutes)',
        'Break Duration (minutes)',
        'Snooze Duration (minutes)',
        'Auto Start Break',
        'Auto Start Focus',
        "Notice when I'm away",
        'Away after (minutes)',
        'Hold breaks while I present',
        'Hold at most (minutes)',
        'Enable Notifications',
        'Test Notification',
        'Start on system boot',
        'Dark Mode',
        'Reset to Defaults',
      ].map((name) => ({ name, focusDrawn: true })),
    );
  });

  it.each([
    { size: wide, width: 1280 },
    { size: narrow, width: 700 },
  ])('looks right in both themes at $width px', async ({ size, width }) => {
    for (const scheme of ['light', 'dark'] as const) {
      const page = await openSettings({ viewport: size, colorScheme: scheme });
      expect(await isDark(page)).toBe(scheme === 'dark');
      // Nothing is wider than the window.
      expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(width);
      await page.setViewportSize({ width, height: await page.evaluate(() => document.body.scrollHeight) });
      await saveScreenshot(page, `settings-${scheme}-${width}`);
    }
  });
});
