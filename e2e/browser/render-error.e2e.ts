// A render error in the built UI: a page that may not use its storage fails in the outermost
// provider, and the window shows a message with a way to reload instead of staying empty.
import { describe, expect, it } from 'vitest';
import { useBrowser } from './harness/browser';

/** Storage the page may not use, as a browser that blocks it answers every read. */
function forbidStorage() {
  Storage.prototype.getItem = () => {
    throw new DOMException('The operation is insecure.', 'SecurityError');
  };
}

describe('a render error', () => {
  const browser = useBrowser();

  it('shows "Something went wrong" with a focused Reload button that reloads the page', async () => {
    const page = await browser.open('/', { initScript: forbidStorage });
    const alert = page.getByRole('alert');
    await alert.waitFor();
    expect(await alert.textContent()).toContain('Something went wrong');
    const reload = page.getByRole('button', { name: 'Reload' });
    await expect.poll(() => reload.evaluate((button) => button === document.activeElement)).toBe(true);

    await page.keyboard.press('Enter');
    await page.waitForFunction(
      () =>
        (performance.getEntriesByType('navigation')[0] as PerformanceNavigationTiming | undefined)?.type === 'reload',
    );
    await alert.waitFor();
  });
});
