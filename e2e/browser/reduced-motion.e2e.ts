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
      fakeClock: true,
    });
    await sidebarToggle(page).waitFor();
    // The page's clock moves only as the test says, so the word is held exactly as long.
    await page.clock.runFor(5000);

    const changes = await shownTitles(page);
    expect(changes.map(({ text, at }) => ({ text, at: at - changes[0].at }))).toEqual([
      { text: 'Stillwander', at: 0 },
      { text: 'Better posture', at: 5000 },
    ]);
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
