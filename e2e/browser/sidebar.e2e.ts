// The main layout's sidebar: Ctrl+B (or Meta+B) slides it in and out on wide windows, opens the
// sheet on narrow ones, and every start begins with it closed.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { narrow, pathOf, saveScreenshot, useBrowser, wide } from './harness/browser';
import {
  focused,
  recordKeydownDefaults,
  returningUser,
  sidebarPlacement,
  sidebarSheet,
  sidebarToggle,
  startMessageGone,
} from './harness/shell-page';

describe('the sidebar', () => {
  const browser = useBrowser();

  async function openMainLayout(viewport: { width: number; height: number }): Promise<Page> {
    const page = await browser.open('/', { viewport, localStorage: returningUser });
    await sidebarToggle(page).waitFor();
    return page;
  }

  it.each(['Control+b', 'Meta+b'])(
    'on a 1280 px window, %s opens and closes it and suppresses the default',
    async (keys) => {
      const page = await openMainLayout(wide);
      await expect.poll(() => sidebarPlacement(page)).toBe('closed');
      const keydowns = await recordKeydownDefaults(page);

      await page.keyboard.press(keys);
      await expect.poll(() => sidebarPlacement(page)).toBe('open');
      expect(await sidebarSheet(page).count()).toBe(0);
      await page.keyboard.press(keys);
      await expect.poll(() => sidebarPlacement(page)).toBe('closed');

      expect((await keydowns()).filter((seen) => seen.key === 'b')).toEqual([
        { key: 'b', prevented: true },
        { key: 'b', prevented: true },
      ]);
    },
  );

  it('the header button toggles it too, and a reload starts with it closed', async () => {
    const page = await openMainLayout(wide);
    await saveScreenshot(page, 'main-sidebar-closed-light-1280');
    await sidebarToggle(page).click();
    await expect.poll(() => sidebarPlacement(page)).toBe('open');
    await saveScreenshot(page, 'main-sidebar-open-light-1280');

    await page.reload();
    await sidebarToggle(page).waitFor();
    await expect.poll(() => sidebarPlacement(page)).toBe('closed');
  });

  it('on a 1280 px window, the strip along the left edge opens the closed sidebar, and the strip at its edge closes it', async () => {
    const page = await openMainLayout(wide);
    await expect.poll(() => sidebarPlacement(page)).toBe('closed');
    await page.mouse.click(8, 400);
    await expect.poll(() => sidebarPlacement(page)).toBe('open');
    // The strip straddles the sidebar's outer edge at 256 px.
    await page.mouse.click(256, 400);
    await expect.poll(() => sidebarPlacement(page)).toBe('closed');
  });

  it('on a 1280 px window, Tab passes over the entries of the closed sidebar and the strip, and reaches the entries once it is open', async () => {
    const page = await openMainLayout(wide);
    await expect.poll(() => sidebarPlacement(page)).toBe('closed');
    // The failed update check's message is a stop of its own while it is in view.
    await startMessageGone(page);
    const tabStops = async (count: number) => {
      const stops: Array<string | undefined> = [];
      for (let i = 0; i < count; i++) {
        await page.keyboard.press('Tab');
        stops.push(await focused(page));
      }
      return stops;
    };
    // Enough presses to go round the whole page once, whichever element the focus starts at.
    const closedStops = await tabStops(6);
    expect(closedStops).toContain('sidebar-trigger');
    expect(closedStops).not.toContain('sidebar-menu-button');
    expect(closedStops).not.toContain('sidebar-rail');

    await page.keyboard.press('Control+b');
    await expect.poll(() => sidebarPlacement(page)).toBe('open');
    const openStops = await tabStops(6);
    expect(openStops.filter((stop) => stop === 'sidebar-menu-button').length).toBeGreaterThanOrEqual(2);
    expect(openStops).not.toContain('sidebar-rail');
  });

  it('choosing "Settings" moves to /settings, "Timer" back to /, each as a new history entry', async () => {
    const page = await openMainLayout(wide);
    await page.keyboard.press('Control+b');
    await expect.poll(() => sidebarPlacement(page)).toBe('open');
    await page.getByRole('link', { name: 'Settings' }).click();
    await page.waitForURL((url) => url.pathname === '/settings');
    // The settings page loads when first opened; the timer stays until it has arrived.
    await expect.poll(() => page.getByText('25:00').count()).toBe(0);
    await page.getByRole('link', { name: 'Timer' }).click();
    await page.waitForURL((url) => url.pathname === '/');
    await page.getByText('25:00').first().waitFor();
    await page.goBack();
    await page.waitForURL((url) => url.pathname === '/settings');
  });

  it('on a 700 px window, Ctrl+B opens the "Sidebar" sheet and Escape closes it', async () => {
    const page = await openMainLayout(narrow);
    expect(await sidebarSheet(page).count()).toBe(0);
    await saveScreenshot(page, 'main-sidebar-closed-light-700');

    await page.keyboard.press('Control+b');
    const sheet = sidebarSheet(page);
    await sheet.waitFor();
    expect(await sheet.getAttribute('aria-describedby')).toBeTruthy();
    const description = await page.evaluate(() => {
      const dialog = document.querySelector('[role="dialog"]');
      return document.getElementById(dialog?.getAttribute('aria-describedby') ?? '')?.textContent;
    });
    expect(description).toBe('Displays the mobile sidebar.');
    await sheet.getByRole('link', { name: 'Timer' }).waitFor();
    await sheet.getByRole('link', { name: 'Settings' }).waitFor();
    // Slid in from the left, 18rem wide, once its 500 ms entry has run.
    await expect.poll(async () => (await sheet.boundingBox())?.x).toBe(0);
    expect((await sheet.boundingBox())?.width).toBe(288);
    await saveScreenshot(page, 'main-sheet-open-light-700');

    await page.keyboard.press('Escape');
    await sheet.waitFor({ state: 'detached' });
  });

  it.each([
    ['a click', (page: Page) => sidebarToggle(page).click()],
    [
      'Enter',
      async (page: Page) => {
        await sidebarToggle(page).focus();
        await page.keyboard.press('Enter');
      },
    ],
  ])(
    'on a 700 px window, Escape gives the focus back to the header button that opened the sheet with %s',
    async (_how, open) => {
      const page = await openMainLayout(narrow);
      await open(page);
      const sheet = sidebarSheet(page);
      await sheet.waitFor();
      await expect.poll(() => focused(page)).not.toBe('sidebar-trigger');

      await page.keyboard.press('Escape');
      await sheet.waitFor({ state: 'detached' });
      expect(await focused(page)).toBe('sidebar-trigger');
    },
  );

  it('on a 700 px window, a navigation entry leaves the sheet open and a click on the layer closes it', async () => {
    const page = await openMainLayout(narrow);
    await sidebarToggle(page).click();
    const sheet = sidebarSheet(page);
    await sheet.waitFor();
    await sheet.getByRole('link', { name: 'Settings' }).click();
    await page.waitForURL((url) => url.pathname === '/settings');
    expect(await sheet.isVisible()).toBe(true);

    await page.mouse.click(600, 400);
    await sheet.waitFor({ state: 'detached' });
    expect(pathOf(page)).toBe('/settings');
  });
});
