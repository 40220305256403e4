import { waitFor } from '../../shared/wait';
import type { WebDriverSession } from './webdriver';

export const sidebarToggle = "//header//button[normalize-space()='Toggle Sidebar' or @aria-label='Toggle Sidebar']";
export const sidebarLink = (name: string) => `//a[normalize-space()='${name}']`;

/**
 * Clicks the sidebar's link to `name`. The sidebar slides in over 200 ms after its toggle, and
 * the driver refuses a click on a link still outside the window, so the click is tried again
 * until the link has arrived.
 */
export async function clickSidebarLink(
  session: WebDriverSession,
  name: 'Timer' | 'Settings' | 'History',
): Promise<void> {
  await waitFor(`the sidebar's link "${name}" to take a click`, async () => {
    await session.click(await session.findElement(sidebarLink(name)));
    return true;
  });
}

/**
 * Opens the sidebar once the main layout is up (after onboarding) and shows the view `name`. A
 * dialog that is still fading out takes the toggle's click, which is then tried again.
 */
export async function showView(session: WebDriverSession, name: 'Timer' | 'Settings' | 'History'): Promise<void> {
  await waitFor(
    'the sidebar toggle to take a click',
    async () => {
      await session.click(await session.findElement(sidebarToggle));
      return true;
    },
    20_000,
    100,
  );
  await clickSidebarLink(session, name);
}
