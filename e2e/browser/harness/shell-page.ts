// Where things are in the running UI, found the way a person finds them: by role and visible text,
// and by where they are drawn. Kept in one place so the tests read as behaviour.
import type { Locator, Page } from 'playwright-core';

/** Local storage of a user who finished the first-run step in an earlier visit. */
export const returningUser = { 'preferences.onboarding': '{"completed":true}' } as const;

/**
 * Waits until the message of the failed update check at start (there is no host to ask) has come
 * and gone: its 4 s are up, and it no longer takes a place in the stack or in the Tab order.
 */
export async function startMessageGone(page: Page): Promise<void> {
  const startMessage = page.locator('[data-sonner-toast]', {
    has: page.getByText('Error checking for updates', { exact: true }),
  });
  await startMessage.first().waitFor();
  await startMessage.first().waitFor({ state: 'detached', timeout: 20_000 });
}

export const onboardingHeading = (page: Page) => page.getByRole('heading', { name: "Let's personalize your breaks" });
export const breakCard = (page: Page, title: 'Back Pain' | 'Wrist Pain' | 'Eye Strain') =>
  page.getByRole('button', { name: title });
export const continueButton = (page: Page) => page.getByRole('button', { name: 'Continue', exact: true });

/** The main layout's header: the element that holds the sidebar toggle and the theme button. */
export const header = (page: Page) =>
  page.locator('header').filter({ has: page.getByRole('button', { name: 'Toggle Sidebar' }) });
export const sidebarToggle = (page: Page) => header(page).getByRole('button', { name: 'Toggle Sidebar' });
/** The plain button at the right end of the header. */
export const themeButton = (page: Page) => header(page).getByRole('button').last();
export const isDark = (page: Page) => page.evaluate(() => document.documentElement.classList.contains('dark'));

/** Which icon the theme button shows: a sun while dark, a moon while light. */
export async function themeIcon(page: Page): Promise<'sun' | 'moon' | undefined> {
  const button = themeButton(page);
  if (await button.locator('svg.lucide-sun').count()) return 'sun';
  if (await button.locator('svg.lucide-moon').count()) return 'moon';
  return undefined;
}

/** The "Timer" entry of the sidebar drawn on wide windows (not the one inside the sheet). */
export const wideSidebarTimerLink = (page: Page) => page.getByRole('link', { name: 'Timer' }).first();
export const sidebarSheet = (page: Page) => page.getByRole('dialog', { name: 'Sidebar' });

/** Every text the header's title shows from the first moment on, with the time it appeared (performance.now()). */
export interface ShownTitle {
  text: string;
  at: number;
}

/**
 * An init script that records each text of the header's title as it appears, for `shownTitles`.
 * Between two words the title holds a zero-width space, which shows as nothing and is recorded so.
 */
export function recordTitles() {
  const shown: Array<{ text: string; at: number }> = [];
  (window as unknown as { __titles: typeof shown }).__titles = shown;
  new MutationObserver(() => {
    const text = document.querySelector('header h1')?.textContent?.replaceAll('\u200b', '');
    if (text !== undefined && text !== null && text !== shown.at(-1)?.text) shown.push({ text, at: performance.now() });
  }).observe(document, { childList: true, characterData: true, subtree: true });
}

export const shownTitles = (page: Page) =>
  page.evaluate(() => (window as unknown as { __titles: ShownTitle[] }).__titles);

/** What has the keyboard focus: its data-slot (e.g. "sidebar-trigger"), else its tag name. */
export const focused = (page: Page) =>
  page.evaluate(() => {
    const element = document.activeElement;
    return element?.getAttribute('data-slot') ?? element?.tagName.toLowerCase();
  });

export type SidebarPlacement = 'open' | 'closed';

/**
 * Whether the wide-window sidebar is on screen, judged from what is drawn once the slide has
 * settled: its "Timer" entry inside the window and the header moved right by the sidebar's width,
 * or the entry past the left edge and the header back at the edge. Undefined while in between.
 */
export async function sidebarPlacement(page: Page): Promise<SidebarPlacement | undefined> {
  const [entry, toggle] = await Promise.all([box(wideSidebarTimerLink(page)), box(sidebarToggle(page))]);
  if (!entry || !toggle) return undefined;
  if (entry.x >= 0 && entry.x + entry.width <= 256 && toggle.x >= 256) return 'open';
  if (entry.x + entry.width <= 0 && toggle.x < 256) return 'closed';
  return undefined;
}

async function box(locator: Locator) {
  return (await locator.count()) ? locator.boundingBox() : null;
}

/**
 * Records, for each keydown from now on, whether the page suppressed its default effect. The
 * listener is added after the app's own, so it sees the app's decision.
 */
export async function recordKeydownDefaults(
  page: Page,
): Promise<() => Promise<Array<{ key: string; prevented: boolean }>>> {
  await page.evaluate(() => {
    const seen: Array<{ key: string; prevented: boolean }> = [];
    (window as unknown as { __keydowns: typeof seen }).__keydowns = seen;
    window.addEventListener('keydown', (event) => seen.push({ key: event.key, prevented: event.defaultPrevented }));
  });
  return () =>
    page.evaluate(() => (window as unknown as { __keydowns: Array<{ key: string; prevented: boolean }> }).__keydowns);
}
