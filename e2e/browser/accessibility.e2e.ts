// Every view and dialog the browser build reaches, in both themes, checked by axe-core with no
// serious or critical violation; and the keyboard passing a transient message in the page's order.
import type { Locator, Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { seriousViolations } from './harness/axe';
import { narrow, useBrowser, type PageOptions } from './harness/browser';
import { settingsHeading } from './harness/settings-page';
import { breakCard, onboardingHeading, returningUser, sidebarToggle } from './harness/shell-page';

const button = (scope: Page | Locator, name: string) => scope.getByRole('button', { name, exact: true });
const startMessage = (page: Page) =>
  page.locator('[data-sonner-toast]', { has: page.getByText('Error checking for updates', { exact: true }) });
const dueBreak = { focusDuration: 60, breakDuration: 300, autoBreak: false, autoFocus: false };

interface Scene {
  name: string;
  path: string;
  options?: PageOptions;
  /** Brings the page to the state that is checked. */
  reach(page: Page): Promise<void>;
}

const scenes: Scene[] = [
  {
    name: 'onboarding with a card chosen',
    path: '/',
    reach: async (page) => {
      await onboardingHeading(page).waitFor();
      await breakCard(page, 'Back Pain').click();
      await button(page, 'Continue').waitFor();
    },
  },
  {
    name: 'the timer, paused part-way, with the start message',
    path: '/',
    options: { localStorage: returningUser },
    reach: async (page) => {
      await startMessage(page).waitFor();
      const shown = () => page.getByRole('timer').getAttribute('aria-label');
      const ready = await shown();
      await button(page, 'Start').click();
      await expect.poll(shown).not.toBe(ready);
      await button(page, 'Pause').click();
      await page.getByText('Paused', { exact: true }).waitFor();
    },
  },
  {
    name: 'the cancel question',
    path: '/',
    options: { localStorage: returningUser },
    reach: async (page) => {
      await button(page, 'Start').click();
      await button(page, 'Cancel').click();
      await page.getByRole('alertdialog').waitFor();
    },
  },
  {
    name: 'the break dialog, offered',
    path: '/',
    options: { localStorage: { ...returningUser, 'preferences.settings': JSON.stringify(dueBreak) }, fakeClock: true },
    reach: async (page) => {
      await button(page, 'Start').click();
      await page.clock.runFor(60_000);
      await button(page.getByRole('dialog'), 'Skip Break').waitFor();
    },
  },
  {
    name: 'the break dialog, running',
    path: '/',
    options: { localStorage: { ...returningUser, 'preferences.settings': JSON.stringify(dueBreak) }, fakeClock: true },
    reach: async (page) => {
      await button(page, 'Start').click();
      await page.clock.runFor(60_000);
      await button(page.getByRole('dialog'), 'Start Break').click();
      await page.getByRole('dialog').getByText('Step 1 of 3').waitFor();
    },
  },
  {
    name: 'settings, with the failed update check',
    path: '/settings',
    options: { localStorage: returningUser },
    reach: async (page) => {
      await settingsHeading(page).waitFor();
      await page.locator('[data-slot="card"]').last().getByRole('alert').waitFor();
    },
  },
  {
    name: 'history',
    path: '/history',
    options: { localStorage: returningUser },
    reach: (page) => page.getByRole('heading', { name: 'History', level: 2 }).waitFor(),
  },
  {
    name: 'the sidebar sheet of a narrow window',
    path: '/',
    options: { localStorage: returningUser, viewport: narrow },
    reach: async (page) => {
      await sidebarToggle(page).click();
      await page.getByRole('dialog', { name: 'Sidebar' }).waitFor();
    },
  },
];

describe('accessibility', () => {
  const browser = useBrowser();

  describe.each(['light', 'dark'] as const)('in the %s theme', (theme) => {
    it.each(scenes)('$name has no serious or critical axe violation', async ({ path, options, reach }) => {
      const page = await browser.open(path, {
        ...options,
        // The messages follow the system's preference, the rest the stored theme: both agree here.
        colorScheme: theme,
        localStorage: { ...options?.localStorage, theme },
      });
      await reach(page);
      expect(await seriousViolations(page)).toEqual([]);
    });
  });

  it('Tab moves from "Start" into the message and on past it, not back', async () => {
    const page = await browser.open('/', { localStorage: returningUser });
    await startMessage(page).waitFor();
    await button(page, 'Start').focus();
    await page.keyboard.press('Tab');
    await expect.poll(() => startMessage(page).evaluate((toast) => toast.contains(document.activeElement))).toBe(true);
    await page.keyboard.press('Tab');
    const left = await page.evaluate(() => ({
      inMessages: !!document.activeElement?.closest('[data-sonner-toaster]'),
      onStart: document.activeElement?.textContent === 'Start',
    }));
    expect(left).toEqual({ inMessages: false, onStart: false });
  });
});
