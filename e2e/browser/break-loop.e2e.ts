// A whole working cycle in the browser build, with the page's clock in the test's hands and a
// 60-second focus stored: Start, the focus runs out, the break dialog offers its three choices,
// Start Break counts the break down with the steps moving on, the break ends, Start Focus; then
// Cancel and "Yes, Cancel" back to the ready state. The page title follows the status throughout.
import type { Locator, Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { useBrowser } from './harness/browser';
import { returningUser } from './harness/shell-page';

const settings = { focusDuration: 60, breakDuration: 300, autoBreak: false, autoFocus: false };

const timer = (page: Page) => page.getByRole('timer');
const button = (scope: Page | Locator, name: string) => scope.getByRole('button', { name, exact: true });
const breakDialog = (page: Page) => page.getByRole('dialog');

describe('a working cycle', () => {
  const browser = useBrowser();

  it('runs focus, offers the break, counts it down step by step and returns to focus', async () => {
    const page = await browser.open('/', {
      localStorage: { ...returningUser, 'preferences.settings': JSON.stringify(settings) },
      fakeClock: true,
      permissions: ['notifications'],
    });
    await expect.poll(() => timer(page).getAttribute('aria-label')).toBe('1:00');
    await expect.poll(() => page.title()).toBe('⏸️ Focus - 1:00 - Stillwander');

    await button(page, 'Start').click();
    await page.clock.runFor(1_000);
    await expect.poll(() => page.title()).toBe('🧐 Focus - 0:59 - Stillwander');
    await page.clock.runFor(59_000);

    // The break is due: offered, not started, with the break length shown paused.
    const dialog = breakDialog(page);
    for (const choice of ['Start Break', 'Snooze', 'Skip Break']) await button(dialog, choice).waitFor();
    await expect.poll(() => page.title()).toBe('⏸️ Focus - 5:00 - Stillwander');

    await button(dialog, 'Start Break').click();
    await button(dialog, 'Return to Work').waitFor();
    await dialog.getByText('Step 1 of 3').waitFor();
    await page.clock.runFor(30_000);
    await dialog.getByText('Step 2 of 3').waitFor();
    await expect.poll(() => page.title()).toBe('☕ Break - 4:30 - Stillwander');
    await page.clock.runFor(30_000);
    await dialog.getByText('Step 3 of 3').waitFor();

    await page.clock.runFor(240_000);
    await button(dialog, 'Start Focus').waitFor();
    await expect.poll(() => page.title()).toBe('⏸️ Break - 0:00 - Stillwander');

    await button(dialog, 'Start Focus').click();
    await dialog.waitFor({ state: 'hidden' });
    await page.clock.runFor(1_000);
    await expect.poll(() => page.title()).toBe('🧐 Focus - 0:59 - Stillwander');

    await button(page, 'Cancel').click();
    await button(page.getByRole('alertdialog'), 'Yes, Cancel').click();
    await page.getByRole('alertdialog').waitFor({ state: 'hidden' });
    await expect.poll(() => timer(page).getAttribute('aria-label')).toBe('1:00');
    await expect.poll(() => page.title()).toBe('⏸️ Focus - 1:00 - Stillwander');
    expect(await button(page, 'Start').isVisible()).toBe(true);
  });
});
