import { screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { installFakeServiceWorkers } from '../test/fakeNotifications';
import { renderApp } from '../test/renderApp';

const ONBOARDED = { 'preferences.onboarding': { completed: true } };
// The stored onboarding record for each state the routes tell apart.
const onboarding = {
  'nothing stored': {},
  'not completed': { 'preferences.onboarding': { completed: false } },
  completed: ONBOARDED,
};

// What each view shows, found the way a user finds it.
const views = {
  onboarding: () => screen.getByRole('heading', { name: "Let's personalize your breaks" }),
  timer: () => screen.getByRole('timer'),
  settings: () => screen.getByRole('heading', { name: 'Settings', level: 2 }),
  history: () => screen.getByRole('heading', { name: 'History', level: 2 }),
  emptyLayout: () => {
    const content = screen.getByRole('main').lastElementChild;
    expect(content).toBeEmptyDOMElement();
    return screen.getByRole('navigation', { name: 'Navigation' });
  },
};

describe('AppRoutes', () => {
  it('shows only "Loading..." until the onboarding state has been read', async () => {
    const app = renderApp({ inHost: true, preferences: ONBOARDED });
    const { host, commands } = app.storeHost!;
    const heldReads: Array<() => void> = [];
    host.handle(
      'plugin:store|get',
      (args) => new Promise((resolve) => heldReads.push(() => resolve(commands['plugin:store|get'](args)))),
    );

    await waitFor(() => expect(heldReads.length).toBeGreaterThan(0));
    expect(document.body).toHaveTextContent(/^Loading\.\.\.$/);
    expect(screen.queryByRole('main')).not.toBeInTheDocument();

    heldReads.forEach((answer) => answer());
    expect(await screen.findByRole('timer')).toBeInTheDocument();
    expect(screen.queryByText('Loading...')).not.toBeInTheDocument();
  });

  it.each([
    { onboarding: 'nothing stored', path: '/', lands: '/onboarding', view: 'onboarding', by: 'REPLACE' },
    { onboarding: 'not completed', path: '/settings', lands: '/onboarding', view: 'onboarding', by: 'REPLACE' },
    { onboarding: 'not completed', path: '/nowhere', lands: '/onboarding', view: 'onboarding', by: 'REPLACE' },
    { onboarding: 'nothing stored', path: '/onboarding', lands: '/onboarding', view: 'onboarding', by: 'POP' },
    { onboarding: 'completed', path: '/onboarding', lands: '/', view: 'timer', by: 'REPLACE' },
    { onboarding: 'completed', path: '/', lands: '/', view: 'timer', by: 'POP' },
    { onboarding: 'completed', path: '/settings', lands: '/settings', view: 'settings', by: 'POP' },
    { onboarding: 'not completed', path: '/history', lands: '/onboarding', view: 'onboarding', by: 'REPLACE' },
    { onboarding: 'completed', path: '/history', lands: '/history', view: 'history', by: 'POP' },
    { onboarding: 'completed', path: '/nowhere', lands: '/nowhere', view: 'emptyLayout', by: 'POP' },
  ] as const)('$path with onboarding $onboarding lands on $lands ($view, by $by)', async (c) => {
    const app = renderApp({ path: c.path, preferences: onboarding[c.onboarding] });
    await waitFor(() => expect(screen.queryByText('Loading...')).not.toBeInTheDocument());

    await waitFor(() => expect(app.location()).toEqual({ pathname: c.lands, navigationType: c.by }));
    await waitFor(() => expect(views[c.view]()).toBeInTheDocument());
  });

  it('asks for the notification worker on its draws, and the page registers it once', async () => {
    const workers = installFakeServiceWorkers();
    const logged = vi.spyOn(console, 'log').mockImplementation(() => {});
    // Drawn while loading and again with the onboarding state, each mount effect twice (StrictMode).
    renderApp({ path: '/', preferences: ONBOARDED });
    expect(await screen.findByRole('timer')).toBeInTheDocument();

    expect(workers.registered).toEqual([['/notification-worker.js', { scope: '/', type: 'module' }]]);
    expect(logged).toHaveBeenCalledWith('SW registered:', 'http://localhost/');
    logged.mockRestore();
  });
});
