import { screen, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { renderApp, type RenderAppOptions } from '../../test/renderApp';

const ONBOARDED = { 'preferences.onboarding': { completed: true } };

/** The real application after the first run, once its layout is on screen. */
async function startLayout(options: RenderAppOptions = {}) {
  const app = renderApp({ preferences: ONBOARDED, ...options });
  await screen.findByRole('main');
  return app;
}

// On wide windows the sidebar is always in the page and slides in and out; its state is its data attribute.
const wideSidebarState = () => document.querySelector('[data-slot="sidebar"]')?.getAttribute('data-state');
const sheet = () => screen.queryByRole('dialog', { name: 'Sidebar' });

describe('MainLayout', () => {
  it('holds the sidebar toggle, the title and the theme switch in its header', async () => {
    // A view without headings of its own, so the one first-level heading is the title.
    await startLayout({ path: '/nowhere' });
    const main = screen.getByRole('main');
    expect(within(main).getByRole('button', { name: 'Toggle Sidebar' })).toBeInTheDocument();
    expect(within(main).getByRole('heading', { level: 1 })).toBeInTheDocument();
    expect(within(main).getByRole('button', { name: 'Switch to dark theme' })).toBeInTheDocument();
  });

  it.each(['{Control>}b{/Control}', '{Meta>}b{/Meta}'])(
    'on a wide window starts with the sidebar closed and %s opens and closes it',
    async (keys) => {
      const { user } = await startLayout({ width: 1280 });
      expect(wideSidebarState()).toBe('collapsed');
      await user.keyboard(keys);
      expect(wideSidebarState()).toBe('expanded');
      await user.keyboard(keys);
      expect(wideSidebarState()).toBe('collapsed');
      expect(sheet()).not.toBeInTheDocument();
    },
  );

  it('on a narrow window opens the sidebar as a sheet with Ctrl+B, keeps it open while moving, and closes it', async () => {
    const { user, location } = await startLayout({ width: 700 });
    expect(sheet()).not.toBeInTheDocument();

    await user.keyboard('{Control>}b{/Control}');
    const opened = screen.getByRole('dialog', { name: 'Sidebar', description: 'Displays the mobile sidebar.' });
    await user.click(within(opened).getByRole('link', { name: 'Settings' }));
    // Behind the open sheet, which hides the page from assistive technology.
    expect(await screen.findByRole('heading', { name: 'Settings', level: 2, hidden: true })).toBeInTheDocument();
    expect(location().pathname).toBe('/settings');
    expect(sheet()).toBeInTheDocument();

    await user.keyboard('{Control>}b{/Control}');
    expect(sheet()).not.toBeInTheDocument();
  });

  it('switches to the sheet when the window narrows below 768 px', async () => {
    const { user, media } = await startLayout({ width: 1024 });
    media.resize(767);
    await user.keyboard('{Control>}b{/Control}');
    expect(sheet()).toBeInTheDocument();
    await user.keyboard('{Escape}');
    expect(sheet()).not.toBeInTheDocument();
  });

  it('marks the entry of the current view and moves between views with new history entries', async () => {
    const { user, location } = await startLayout({ path: '/' });
    const nav = screen.getByRole('navigation', { name: 'Navigation' });
    const entry = (name: string) => within(nav).getByRole('link', { name });
    expect(entry('Timer')).toHaveAttribute('aria-current', 'page');
    expect(entry('Settings')).not.toHaveAttribute('aria-current');

    await user.click(entry('Settings'));
    expect(location()).toEqual({ pathname: '/settings', navigationType: 'PUSH' });
    expect(entry('Settings')).toHaveAttribute('aria-current', 'page');
    expect(entry('Timer')).not.toHaveAttribute('aria-current');
    expect(screen.queryByRole('timer')).not.toBeInTheDocument();

    await user.click(entry('Timer'));
    expect(location()).toEqual({ pathname: '/', navigationType: 'PUSH' });
    expect(screen.getByRole('timer')).toBeInTheDocument();
  });

  it('offers the sidebar with the product name, the three views and the word about what comes', async () => {
    await startLayout();
    const nav = screen.getByRole('navigation', { name: 'Navigation' });
    // Header and footer inside the landmark, so nothing of the sidebar lies outside one.
    expect(within(nav).getByRole('heading', { name: 'Stillwander', level: 2 })).toBeInTheDocument();
    expect(
      within(nav)
        .getAllByRole('link')
        .map((link) => [link.textContent, link.getAttribute('href')]),
    ).toEqual([
      ['Timer', '/'],
      ['Settings', '/settings'],
      ['History', '/history'],
    ]);
    expect(within(nav).getByText('More features coming soon! 🔥')).toBeInTheDocument();
  });
});
