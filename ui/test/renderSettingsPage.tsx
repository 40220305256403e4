import { render, screen, waitFor, type RenderResult } from '@testing-library/react';
import userEvent, { type UserEvent } from '@testing-library/user-event';
import { expect } from 'vitest';
import { useMemo, type ReactNode } from 'react';
import { Toaster } from 'sonner';
import { NotificationProvider, useNotificationContext, type NotificationRequest } from '../notifications';
import { NotificationContext } from '../notifications/NotificationContext';
import { PREFERENCES, SettingsProvider, type Settings } from '../settings';
import { SettingsPage } from '../settingsPage';
import { ThemeProvider } from '../theme';
import { UpdaterProvider } from '../updates';
import type { FakeCommand, FakeHost } from './fakeHost';
import { installFakeNotifications } from './fakeNotifications';
import { installFakeStoreHost, type StoreFiles } from './fakeStoreHost';
import { installFakeWindowMedia } from './fakeWindowMedia';

export const SEND_NOTIFICATION = 'send_custom_notification';

export interface SettingsPageOptions {
  /** The stored settings record, whole or in part. */
  stored?: Partial<Settings>;
  /** Local-storage item "theme". */
  theme?: 'dark' | 'light';
  /**
   * Inside a fake host (store files, notifications, version, start at login); otherwise a plain
   * browser, where the page is not waited for.
   */
  inHost?: boolean;
  /** Host commands answered differently from the defaults below (a working host at 0.2.0, login start off). */
  commands?: Record<string, FakeCommand>;
  /**
   * Whether the update manager looks for an update as it starts, as in the shell. Off by default:
   * the page itself never checks unasked.
   */
  checkForUpdatesAtStart?: boolean;
}

export interface RenderedSettingsPage extends RenderResult {
  user: UserEvent;
  host: FakeHost | null;
  /** Every request the page handed to the coordinator's `sendNotification`, in order. */
  sentRequests: NotificationRequest[];
  /** The settings record as last written to the host's store file (inside the host only). */
  storedSettings(): Settings | undefined;
  /** The focus, break or snooze duration of every settings write so far, oldest first. */
  writtenDurations(field: 'focusDuration' | 'breakDuration' | 'snoozeDuration'): number[];
}

/** The real coordinator, with every request the page hands it noted on the way. */
function RecordingNotifications({ sent, children }: { sent: NotificationRequest[]; children: ReactNode }) {
  const coordinator = useNotificationContext();
  const value = useMemo(
    () => ({
      ...coordinator,
      sendNotification(request: NotificationRequest) {
        sent.push(request);
        return coordinator.sendNotification(request);
      },
    }),
    [coordinator, sent],
  );
  return <NotificationContext.Provider value={value}>{children}</NotificationContext.Provider>;
}

/**
 * The settings page inside the providers it uses (theme, settings, the update manager, the
 * notification coordinator) and the message area, in StrictMode as in the development build. Resolves once
 * the stored settings are on the page.
 */
export async function renderSettingsPage({
  stored,
  theme,
  inHost = true,
  commands = {},
  checkForUpdatesAtStart = false,
}: SettingsPageOptions = {}): Promise<RenderedSettingsPage> {
  installFakeWindowMedia();
  if (theme) localStorage.setItem('theme', theme);
  let host: FakeHost | null = null;
  if (inHost) {
    installFakeNotifications('granted');
    const files: StoreFiles = stored ? { 'settings.json': { [PREFERENCES.SETTINGS]: stored } } : {};
    host = installFakeStoreHost(files).host;
    const answers: Record<string, FakeCommand> = {
      'plugin:app|set_app_theme': () => null,
      'plugin:app|version': () => '0.2.0',
      'plugin:autostart|is_enabled': () => false,
      'plugin:autostart|enable': () => null,
      'plugin:autostart|disable': () => null,
      'plugin:updater|availability': () => 'self-updating',
      [SEND_NOTIFICATION]: () => null,
      ...commands,
    };
    for (const [cmd, answer] of Object.entries(answers)) host.handle(cmd, answer);
  } else if (stored) {
    localStorage.setItem(PREFERENCES.SETTINGS, JSON.stringify(stored));
  }

  const sentRequests: NotificationRequest[] = [];
  const rendered = render(
    <ThemeProvider>
      <SettingsProvider>
        <UpdaterProvider autoCheckOnMount={checkForUpdatesAtStart}>
          <NotificationProvider>
            <RecordingNotifications sent={sentRequests}>
              <SettingsPage />
            </RecordingNotifications>
          </NotificationProvider>
        </UpdaterProvider>
      </SettingsProvider>
      <Toaster />
    </ThemeProvider>,
    { reactStrictMode: true },
  );

  const settingsWrites = () =>
    (host?.callsTo('plugin:store|set') ?? [])
      .filter((args) => args.key === PREFERENCES.SETTINGS)
      .map((args) => args.value as Settings);
  // The provider writes the record back once it has read it.
  if (host) await waitFor(() => expect(settingsWrites()).not.toHaveLength(0));
  return {
    ...rendered,
    user: userEvent.setup(),
    host,
    sentRequests,
    storedSettings: () => settingsWrites().at(-1),
    writtenDurations: (field) => settingsWrites().map((record) => record[field]),
  };
}

export const field = (label: string) => screen.getByLabelText(label) as HTMLInputElement;
export const toggle = (name: string) => screen.getByRole('switch', { name });
export const button = (name: string) => screen.getByRole('button', { name });

/** The kind of the message showing `text` once it has popped up ("success", "info" …). */
export async function messageKind(text: string) {
  const message = (await screen.findByText(text)).closest('[data-sonner-toast]');
  return message?.getAttribute('data-type');
}

/**
 * Applies a preset and waits for its message: a message the page raised before has popped up by
 * then, so when the preset's is the only one in view, there was no other.
 */
export async function expectNoEarlierMessage(user: UserEvent) {
  await user.click(button('Deep Work (50/5)'));
  await screen.findByText('Applied Deep Work preset');
  expect(screen.getAllByRole('listitem').map((item) => item.textContent)).toEqual(['Applied Deep Work preset']);
}
