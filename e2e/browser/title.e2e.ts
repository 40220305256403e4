// The header's animated title on the page's own clock, which only the test moves: "Stillwander"
// typed a character per 80 ms, held 5 s, erased a character per 40 ms, then "Better posture"
// typed. Every text is checked with the moment it showed, exactly, however busy the machine is.
import { describe, expect, it } from 'vitest';
import { useBrowser } from './harness/browser';
import { recordTitles, returningUser, shownTitles, sidebarToggle } from './harness/shell-page';

/** The texts the title shows, each with its time since the first one, over its first two words. */
function firstTwoWords(): { text: string; at: number }[] {
  const shown = [{ text: '', at: 0 }];
  let at = 0;
  const show = (text: string, after: number) => shown.push({ text, at: (at += after) });
  for (let length = 1; length <= 11; ++length) show('Stillwander'.slice(0, length), 80);
  show('Stillwande', 5000);
  for (let length = 9; length >= 0; --length) show('Stillwander'.slice(0, length), 40);
  for (let length = 1; length <= 14; ++length) show('Better posture'.slice(0, length), 80);
  return shown;
}

describe('the animated title', () => {
  const browser = useBrowser();

  it('types "Stillwander", holds it 5 s, erases it and types "Better posture"', async () => {
    const page = await browser.open('/', { localStorage: returningUser, initScript: recordTitles, fakeClock: true });
    await sidebarToggle(page).waitFor();
    const expected = firstTwoWords();
    await page.clock.runFor(expected.at(-1)!.at);

    const changes = await shownTitles(page);
    expect(changes.map(({ text, at }) => ({ text, at: at - changes[0].at }))).toEqual(expected);
  });
});
