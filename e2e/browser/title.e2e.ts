// The header's animated title in real time: "Stillwander" typed a character per 80 ms, held 5 s,
// erased a character per 40 ms, then "Better posture" typed. Timers never fire early, but the
// recorder notes each text only once the task that wrote it has finished (the first one shares its
// task with the app's first render and effects), so one text can be noted later than the next:
// the lower bounds allow 50 ms for it, the upper bounds leave room for a busy machine.
import { describe, expect, it } from 'vitest';
import { useBrowser } from './harness/browser';
import { recordTitles, returningUser, shownTitles, sidebarToggle } from './harness/shell-page';

describe('the animated title', () => {
  const browser = useBrowser();

  it('types "Stillwander", holds it 5 s, erases it and types "Better posture"', async () => {
    const page = await browser.open('/', { localStorage: returningUser, initScript: recordTitles });
    await sidebarToggle(page).waitFor();
    const titles = () => shownTitles(page);
    await expect
      .poll(async () => (await titles()).some(({ text }) => text === 'Better posture'), { timeout: 15_000 })
      .toBe(true);

    const changes = await titles();
    const at = (text: string, from = 0) => {
      const index = changes.findIndex((entry, i) => i >= from && entry.text === text);
      if (index < 0) throw new Error(`the title never showed "${text}": ${changes.map((c) => c.text).join(' | ')}`);
      return index;
    };
    // It starts empty: the first character, like every other, takes a step of 80 ms.
    expect(changes[0].text).toBe('');
    const typedFrom = at('S');
    expect(typedFrom).toBe(1);
    const typed = at('Stillwander', typedFrom);
    expect(changes.slice(typedFrom, typed + 1).map((c) => c.text)).toEqual(
      Array.from('Stillwander', (_, i) => 'Stillwander'.slice(0, i + 1)),
    );
    const erased = at('', typed);
    expect(changes.slice(typed, erased + 1).map((c) => c.text)).toEqual(
      Array.from({ length: 12 }, (_, i) => 'Stillwander'.slice(0, 11 - i)),
    );
    const next = at('Better posture', erased);
    expect(changes.slice(erased + 1, next + 1).map((c) => c.text)).toEqual(
      Array.from('Better posture', (_, i) => 'Better posture'.slice(0, i + 1)),
    );

    const span = (from: number, to: number) => changes[to].at - changes[from].at;
    expect(span(0, typed)).toBeGreaterThanOrEqual(11 * 80 - 50);
    expect(span(0, typed)).toBeLessThan(11 * 80 + 500);
    expect(span(typed, typed + 1)).toBeGreaterThanOrEqual(5000 - 50);
    expect(span(typed, typed + 1)).toBeLessThan(5000 + 500);
    expect(span(typed + 1, erased)).toBeGreaterThanOrEqual(10 * 40 - 50);
    expect(span(typed + 1, erased)).toBeLessThan(10 * 40 + 500);
  });
});
