import { render, type RenderResult } from '@testing-library/react';
import userEvent, { type UserEvent } from '@testing-library/user-event';
import { useLayoutEffect } from 'react';
import { MemoryRouter, useLocation, useNavigationType, type NavigationType } from 'react-router';
import { AppShell } from '../shell/App';
import { FileStoreBackend } from '../storage';
import { installFakeStoreHost, type FakeStoreHost, type StoreFiles } from './fakeStoreHost';
import { installFakeTrayHost } from './fakeTrayHost';
import { installFakeWindowMedia, type FakeWindowMedia } from './fakeWindowMedia';

export interface RenderAppOptions {
  /** The window's location at start. */
  path?: string;
  /** Stored preferences by key, e.g. { 'preferences.onboarding': { completed: true } }. */
  preferences?: Record<string, unknown>;
  /**
   * Runs inside a fake host (preferences in its store files, a tray); otherwise in a plain browser
   * (local storage).
   */
  inHost?: boolean;
  /** The window's inner width in CSS pixels; below 768 the sidebar is a sheet. */
  width?: number;
  /** Whether the system prefers a dark colour scheme. */
  prefersDark?: boolean;
  /** Whether the system asks for reduced motion. */
  prefersReducedMotion?: boolean;
  /** Options of the user-event instance (fake timers need `advanceTimers`). */
  user?: Parameters<typeof userEvent.setup>[0];
}

export interface RenderedApp extends RenderResult {
  user: UserEvent;
  media: FakeWindowMedia;
  /** The fake host with the store files, when started `inHost`. */
  storeHost: FakeStoreHost | null;
  /** Where the router is now and how it got there ("PUSH", "REPLACE" or "POP"). */
  location(): { pathname: string; navigationType: NavigationType };
}

/** Files as the host's store service would hold the given preferences, routed as the UI routes them. */
function storeFilesOf(preferences: Record<string, unknown>): StoreFiles {
  const routing = new FileStoreBackend();
  const files: StoreFiles = {};
  for (const [key, value] of Object.entries(preferences)) (files[routing.parseKey(key).fileName] ??= {})[key] = value;
  return files;
}

/**
 * Renders the real application, every provider included, in a memory router at `path`, in a
 * window of the given width, over the fake host or over local storage. StrictMode is on, as
 * in the development build.
 */
export function renderApp({
  path = '/',
  preferences = {},
  inHost = false,
  width = 1280,
  prefersDark = false,
  prefersReducedMotion = false,
  user,
}: RenderAppOptions = {}): RenderedApp {
  const media = installFakeWindowMedia({ width, prefersDark, prefersReducedMotion });
  let storeHost: FakeStoreHost | null = null;
  if (inHost) {
    storeHost = installFakeStoreHost(storeFilesOf(preferences));
    // The theme provider tells the host its theme; the page does not use the answer.
    storeHost.host.handle('plugin:app|set_app_theme', () => null);
    // The settings page asks for the version and whether the program starts at login.
    storeHost.host.handle('plugin:app|version', () => '0.2.0');
    storeHost.host.handle('plugin:autostart|is_enabled', () => false);
    // The update manager looks for an update at start; there is none.
    storeHost.host.handle('plugin:updater|availability', () => 'self-updating');
    storeHost.host.handle('plugin:updater|check', () => null);
    // The timer's session has idle time watched while a phase runs, and asks whether the user
    // may be disturbed; they may.
    storeHost.host.handle('plugin:presence|configure', () => null);
    storeHost.host.handle('plugin:presence|quiet_state', () => ({ quiet: false, reason: null }));
    // The tray provider sets up its icon and hides the window on close.
    installFakeTrayHost({}, storeHost.host);
  } else {
    for (const [key, value] of Object.entries(preferences)) localStorage.setItem(key, JSON.stringify(value));
  }

  const seen = { pathname: path, navigationType: 'POP' as NavigationType };
  function LocationProbe() {
    const { pathname } = useLocation();
    const navigationType = useNavigationType();
    useLayoutEffect(() => {
      seen.pathname = pathname;
      seen.navigationType = navigationType;
    });
    return null;
  }

  const rendered = render(
    <MemoryRouter initialEntries={[path]}>
      <AppShell />
      <LocationProbe />
    </MemoryRouter>,
    { reactStrictMode: true },
  );
  return { ...rendered, user: userEvent.setup(user), media, storeHost, location: () => ({ ...seen }) };
}
