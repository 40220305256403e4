// A user whose system asks for less motion: the header's title shows whole words, each as long as
// a typed word is held, and the sidebar's sheet fades in place instead of sliding in.
import { describe, expect, it } from 'vitest';
import { narrow, useBrowser } from './harness/browser';
import { recordTitles, returningUser, shownTitles, sidebarSheet, sidebarToggle } from './harness/shell-page';

describe('with reduced motion', () => {
  const browser = useBrowser();

  it('the title shows "Stillwander" whole for 5 s, then "Better posture" whole, and nothing typed', async () => {
    const page = await browser.open('/', {
      localStorage: returningUser,
      reducedMotion: 'reduce',
      initScript: recordTitles,
    });
    await sidebarToggle(page).waitFor();
    await expect
      .poll(async () => (await shownTitles(page)).some(({ text }) => text === 'Better posture'), { timeout: 15_000 })
      .toBe(true);

    const changes = await shownTitles(page);
    expect(changes.map(({ text }) => text)).toEqual(['Stillwander', 'Better posture']);
    // Timers never fire early, but the recorder notes a text only once the task that wrote it has
    // finished, and the first title is written in the same task as the app's first render and
    // effects: the lower bound allows 50 ms for that. The upper bound leaves room for a busy machine.
    const held = changes[1].at - changes[0].at;
    expect(held).toBeGreaterThanOrEqual(5000 - 50);
    expect(held).toBeLessThan(5000 + 500);
  });

  it.each([
    ['reduce', 'fade-in'],
    ['no-preference', 'slide-in-from-left'],
  ] as const)('with motion preference "%s", the sidebar sheet enters by %s', async (reducedMotion, entry) => {
    const page = await browser.open('/', { viewport: narrow, localStorage: returningUser, reducedMotion });
    await sidebarToggle(page).click();
    const sheet = sidebarSheet(page);
    await sheet.waitFor();
    expect(await sheet.evaluate((element) => getComputedStyle(element).animationName)).toBe(entry);
  });
});
