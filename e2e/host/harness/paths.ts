import { fileURLToPath } from 'node:url';

const fromRepo = (path: string) => fileURLToPath(new URL(`../../../${path}`, import.meta.url));

/** The release build of the host (`cmake --preset release && cmake --build build/release`). */
export const appBinary = fromRepo('build/release/stillwander');
/** Runs the app and writes its pid and exit status to files (for driver-launched apps). */
export const exitRecorder = fromRepo('e2e/host/harness/record-exit.sh');
/** GNOME's notification settings schema, as far as the host reads it (show-banners). */
export const notificationsSchema = fromRepo(
  'host/tests/fixtures/gsettings/org.gnome.desktop.notifications.gschema.xml',
);
/** Screenshots for people to look at; not committed. */
export const artifactsDir = fromRepo('artifacts');
/** The notification server the tests own on their private bus (built with the host's tests). */
export const fakeNotificationServer = fromRepo('build/release/stillwander-fake-notification-server');
/** The tray watcher (with a panel registered) the tests own on their private bus. */
export const fakeStatusNotifierWatcher = fromRepo('build/release/stillwander-fake-status-notifier-watcher');
/** The desktop services that tell the user is away (logind, screen savers, inhibitors, idle monitor). */
export const fakeDesktop = fromRepo('build/release/stillwander-fake-desktop');
/** Sends a window the close request a window manager sends (the tests' display has none). */
export const sendCloseRequest = fromRepo('build/release/stillwander-send-close-request');
/** Test builds of the app that look for updates on updates.stillwander.test, signed with the test key. */
export const updaterTestBinary = (build: 'current' | 'next' | 'insecure') =>
  fromRepo(`build/release/stillwander-updater-test-${build}`);
/** The current-version test build with AddressSanitizer and UndefinedBehaviorSanitizer (scripts/stress.sh). */
export const asanUpdaterTestBinary = fromRepo('build/asan/stillwander-updater-test-current');
/** The minisign key pair those builds trust (unencrypted, for tests only). */
export const updaterTestKey = fromRepo('e2e/host/fixtures/updater/test-key.sec');
