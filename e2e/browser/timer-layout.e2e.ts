// Where the timer view draws its pieces, measured in Chromium: every message of the status line
// lies inside the ring's inner circle, and the ring and the buttons stay where they are when the
// "Next: " line comes.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { breakExercises } from '../../ui/timer/breakExercises';
import { focusMessages } from '../../ui/timer/session/messages';
import { idleMessages } from '../../ui/timer/view/StatusLine';
import { narrow, saveScreenshot, useBrowser } from './harness/browser';
import { returningUser } from './harness/shell-page';

/** The smallest window the program is laid out for with the sidebar beside the content. */
const small = { width: 800, height: 600 } as const;

const statusMessages = [
  ...idleMessages,
  ...Object.values(breakExercises).flatMap((exercise) => exercise.motivationalMessages),
  ...focusMessages,
  'Paused',
];

/**
 * Writes each message into the status line in turn and returns those of which a line of text
 * reaches past the ring's inner circle (the ring's radius less half its stroke, in drawing units
 * of the 250-unit square), with the distance of the farthest corner in pixels.
 */
function messagesOutsideRing(page: Page, messages: readonly string[]) {
  return page.evaluate((all) => {
    const ring = document.querySelector('[role=progressbar]')!.getBoundingClientRect();
    const centre = { x: ring.x + ring.width / 2, y: ring.y + ring.height / 2 };
    const inner = (ring.width / 250) * (120 - 6 / 2);
    const status = document.querySelector('[data-part=status]')!;
    const outside: Array<{ message: string; reach: number; inner: number }> = [];
    for (const message of all) {
      status.textContent = message;
      const range = document.createRange();
      range.selectNodeContents(status);
      const corners = [...range.getClientRects()].flatMap((line) => [
        [line.left, line.top],
        [line.right, line.top],
        [line.left, line.bottom],
        [line.right, line.bottom],
      ]);
      const reach = Math.max(...corners.map(([x, y]) => Math.hypot(x - centre.x, y - centre.y)));
      if (!(reach <= inner)) outside.push({ message, reach, inner });
    }
    return outside;
  }, messages);
}

const sizes = [
  { size: small, name: '800x600' },
  { size: narrow, name: '700' },
] as const;
const schemes = ['light', 'dark'] as const;

describe('the timer view', () => {
  const browser = useBrowser();

  it.each(sizes.flatMap(({ size, name }) => schemes.map((scheme) => ({ size, name, scheme }))))(
    'draws every status message inside the ring ($name px, $scheme)',
    async ({ size, name, scheme }) => {
      const page = await browser.open('/', { viewport: size, colorScheme: scheme, localStorage: returningUser });
      await page.getByRole('timer').waitFor();
      await saveScreenshot(page, `timer-ready-${scheme}-${name}`);
      expect(await messagesOutsideRing(page, ['Small breaks, big impact on your health'])).toEqual([]);
      await saveScreenshot(page, `timer-long-message-${scheme}-${name}`);
      expect(await messagesOutsideRing(page, statusMessages)).toEqual([]);
    },
  );

  it.each(sizes)(
    'keeps the ring and the buttons in place when the "Next: " line comes ($name px)',
    async ({ size }) => {
      const page = await browser.open('/', {
        viewport: size,
        localStorage: { ...returningUser, 'preferences.settings': JSON.stringify({ focusDuration: 20 }) },
        fakeClock: true,
      });
      // The visible line, not its announcement to screen readers.
      const nextLine = page.getByRole('paragraph').filter({ hasText: /^Next: / });
      const boxes = () =>
        Promise.all(
          [
            page.getByRole('progressbar', { name: 'Elapsed' }),
            ...['Pause', 'Cancel'].map((name) => page.getByRole('button', { name })),
          ].map((element) => element.boundingBox()),
        );
      await page.getByRole('button', { name: 'Start' }).click();
      await page.clock.runFor(1_000);
      await page.getByRole('button', { name: 'Cancel' }).waitFor();
      expect(await nextLine.count()).toBe(0);
      const before = await boxes();

      await page.clock.runFor(5_000);
      await nextLine.waitFor();
      await saveScreenshot(page, `timer-next-line-${size.width}`);
      expect(await boxes()).toEqual(before);
    },
  );
});
