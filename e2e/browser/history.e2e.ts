// The history page in a plain browser: reached from the sidebar, it says that the desktop app
// keeps the history; its script (the chart's included) loads on the first visit, not at start.
import { readFileSync } from 'node:fs';
import { basename } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { useBrowser } from './harness/browser';
import { returningUser, sidebarPlacement, sidebarToggle } from './harness/shell-page';

const assets = fileURLToPath(new URL('../../dist/assets/', import.meta.url));
/** What the page's script may weigh at most, compressed as a server would send it. */
const MOST_GZIP_BYTES = 60_000;

/** The scripts the page has loaded so far, by file name. */
const loadedScripts = (page: Page) =>
  page.evaluate(() =>
    performance
      .getEntriesByType('resource')
      .map(({ name }) => new URL(name).pathname)
      .filter((path) => path.endsWith('.js')),
  );

const gzipBytes = (file: string) => gzipSync(readFileSync(`${assets}${file}`)).length;

describe('the history page', () => {
  const browser = useBrowser();

  async function openHistoryFromSidebar() {
    const page = await browser.open('/', { localStorage: returningUser });
    await sidebarToggle(page).waitFor();
    await page.keyboard.press('Control+b');
    await expect.poll(() => sidebarPlacement(page)).toBe('open');
    const atStart = await loadedScripts(page);
    await page.getByRole('link', { name: 'History' }).click();
    await page.waitForURL((url) => url.pathname === '/history');
    return { page, atStart };
  }

  it('opens from the sidebar\'s "History" and says the desktop app keeps the history, with no chart', async () => {
    const { page } = await openHistoryFromSidebar();
    await page.getByRole('heading', { name: 'History', level: 2 }).waitFor();
    await page.getByText('Your history is kept by the desktop app.', { exact: true }).waitFor();
    expect(await page.getByRole('link', { name: 'History' }).getAttribute('aria-current')).toBe('page');
    expect(await page.getByRole('img').count()).toBe(0);
    expect(await page.getByRole('button', { name: 'Export…' }).count()).toBe(0);
  });

  it(`loads its script on the first visit only, at most ${MOST_GZIP_BYTES / 1000} kB compressed`, async () => {
    const { page, atStart } = await openHistoryFromSidebar();
    await page.getByText('Your history is kept by the desktop app.', { exact: true }).waitFor();
    const loadedForPage = (await loadedScripts(page))
      .filter((path) => !atStart.includes(path))
      .map((path) => basename(path));
    expect(loadedForPage.length).toBeGreaterThan(0);
    const pageBytes = loadedForPage.reduce((sum, file) => sum + gzipBytes(file), 0);
    expect(pageBytes).toBeLessThanOrEqual(MOST_GZIP_BYTES);
    // Nothing of the page, nor of its chart, is in what every start loads.
    for (const file of atStart.map((path) => basename(path))) {
      const script = readFileSync(`${assets}${file}`, 'utf8');
      expect(script).not.toContain('Clear history?');
      expect(script).not.toContain('breaks-chart');
    }
  });
});
