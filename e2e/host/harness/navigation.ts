import { waitFor } from '../../shared/wait';
import type { WebDriverSession } from './webdriver';

export const sidebarToggle = "//header//button[normalize-space()='Toggle Sidebar' or @aria-label='Toggle Sidebar']";
export const sidebarLink = (name: string) => `//a[normalize-space()='${name}']`;

/** Opens the sidebar once the main layout is up (after onboarding) and shows the view `name`. */
export async function showView(session: WebDriverSession, name: 'Timer' | 'Settings'): Promise<void> {
  await session.click(await waitFor('the main layout', () => session.findElement(sidebarToggle), 20_000, 100));
  await session.click(await session.findElement(sidebarLink(name)));
}
