// What a screen reader hears of a working cycle, read from the accessibility tree (the page's one
// visible live region) on the page's clock: each phase change and the "Next: " line once, and
// nothing with the seconds in between.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { useBrowser } from './harness/browser';
import { returningUser } from './harness/shell-page';

const settings = { focusDuration: 60, breakDuration: 300, autoBreak: false, autoFocus: false };

// Keeps every text a live region takes on, in order, in the page.
const RECORD_ANNOUNCEMENTS = () => {
  const said: string[] = [];
  const last = new WeakMap<Element, string>();
  new MutationObserver(() => {
    for (const region of document.querySelectorAll('[role="status"]')) {
      const text = region.textContent ?? '';
      if (text && last.get(region) !== text) said.push(text);
      last.set(region, text);
    }
  }).observe(document.body, { subtree: true, childList: true, characterData: true });
  (window as unknown as { __said: string[] }).__said = said;
};
const announced = (page: Page) => page.evaluate(() => (window as unknown as { __said: string[] }).__said);
const heard = (page: Page) => page.getByRole('status').textContent();
const button = (page: Page, name: string) => page.getByRole('button', { name, exact: true });

describe('what a screen reader is told', () => {
  const browser = useBrowser();

  it('announces each phase change and the "Next:" line once, never the seconds', async () => {
    const page = await browser.open('/', {
      localStorage: { ...returningUser, 'preferences.settings': JSON.stringify(settings) },
      fakeClock: true,
      permissions: ['notifications'],
    });
    await button(page, 'Start').waitFor();
    await page.evaluate(RECORD_ANNOUNCEMENTS);

    await button(page, 'Start').click();
    await expect.poll(() => heard(page)).toMatch(/^Focus time\. .+/);
    const focus = (await heard(page))!;
    await page.clock.runFor(45_000);
    expect(await heard(page)).toBe(focus);
    await page.clock.runFor(1_000);
    await expect.poll(() => heard(page)).toBe('Next: Healthy wrists, happy typing!');

    await page.clock.runFor(14_000);
    // The break dialog hides the view from screen readers; the dialog tells the rest.
    await page.getByRole('dialog').waitFor();
    await expect.poll(() => heard(page)).toBe('Time for a break');
    await button(page, 'Start Break').click();
    await expect.poll(() => heard(page)).toMatch(/^Break time\. .+/);
    const onBreak = (await heard(page))!;
    await page.clock.runFor(60_000);
    expect(await heard(page)).toBe(onBreak);

    expect(await announced(page)).toEqual([focus, 'Next: Healthy wrists, happy typing!', 'Time for a break', onBreak]);
  });
});
