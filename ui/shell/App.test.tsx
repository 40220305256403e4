import { render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { installFakeWindowMedia } from '../test/fakeWindowMedia';
import { renderApp } from '../test/renderApp';
import { App } from './App';

const SETTINGS = 'preferences.settings';
const ONBOARDING = 'preferences.onboarding';
const ONBOARDED = { [ONBOARDING]: { completed: true } };

describe('App', () => {
  afterEach(() => window.history.replaceState(null, '', '/'));

  it('routes by the window location: a first start moves to /onboarding in place of the asked path', async () => {
    window.history.replaceState(null, '', '/settings');
    installFakeWindowMedia();
    render(<App />, { reactStrictMode: true });
    expect(await screen.findByRole('heading', { name: "Let's personalize your breaks" })).toBeInTheDocument();
    expect(window.location.pathname).toBe('/onboarding');
    expect(window.history.length).toBe(1);
  });

  it("counts down from the stored focus length inside the host and writes the settings back to the host's file", async () => {
    const { storeHost } = renderApp({
      inHost: true,
      preferences: { ...ONBOARDED, [SETTINGS]: { focusDuration: 600 } },
    });
    await waitFor(() => expect(screen.getByRole('timer')).toHaveTextContent('10:00'));
    await waitFor(() =>
      expect(storeHost!.files['settings.json'][SETTINGS]).toMatchObject({ focusDuration: 600, breakDuration: 300 }),
    );
    expect(storeHost!.host.callsTo('plugin:app|set_app_theme')).toEqual([{ theme: 'light' }]);
  });

  it('counts down from the default 25:00 in a plain browser and stores the defaults', async () => {
    renderApp({ preferences: ONBOARDED });
    expect(await screen.findByRole('timer')).toHaveTextContent('25:00');
    await waitFor(() =>
      expect(JSON.parse(localStorage.getItem(SETTINGS) ?? 'null')).toMatchObject({ focusDuration: 1500 }),
    );
  });

  it('after the first-run choice shows the timer at /, still with the settings it started with', async () => {
    const { user, location } = renderApp({ path: '/' });
    await user.click(await screen.findByRole('button', { name: /Eye Strain/ }));
    await user.click(screen.getByRole('button', { name: 'Continue' }));

    expect(await screen.findByRole('timer')).toHaveTextContent('25:00');
    expect(location().pathname).toBe('/');
    expect(JSON.parse(localStorage.getItem(ONBOARDING) ?? 'null')).toEqual({ completed: true });
    expect(JSON.parse(localStorage.getItem(SETTINGS) ?? 'null')).toMatchObject({ focusDuration: 1800 });
  });
});
