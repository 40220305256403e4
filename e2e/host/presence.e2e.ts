// The real app noticing that its user is away, under a desktop of the test's own: logind on a
// second private bus standing in for the system bus, screen savers, an idle inhibitor and GNOME's
// idle monitor on the session bus. What the user sees is read where the desktop shows it: the
// tray's tooltip and menu, and the notifications on the bus. The X server's own idle time, which
// the app could only be seen to read after a minute without input, is read by the host's GLib
// tests from an Xvfb of their own under a threshold of a second.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { RunningProcess } from '../shared/processes';
import { waitFor } from '../shared/wait';
import { startApp } from './harness/app';
import { FakeDesktop, forgeSignal, INHIBIT_IDLE, SystemBus, type DesktopService } from './harness/fake-desktop';
import { NotificationServer } from './harness/notification-server';
import { createScratchHome, type ScratchHome } from './harness/scratch-home';
import { TrayWatcher, visibleLabels, type TraySnapshot } from './harness/tray-watcher';

const WELCOME_BACK = 'Welcome back! 🌿';
const FOCUS_SECONDS = 600;

describe('a timer that knows when its user is away', () => {
  let home: ScratchHome;
  let systemBus: SystemBus | undefined;
  let desktop: FakeDesktop | undefined;
  let app: RunningProcess | undefined;
  let watcher: TrayWatcher | undefined;
  let server: NotificationServer | undefined;

  beforeEach(async () => {
    home = createScratchHome();
    home.completeOnboarding();
    systemBus = await SystemBus.start();
    home.env.DBUS_SYSTEM_BUS_ADDRESS = systemBus.address;
    server = await NotificationServer.start(home.env);
    watcher = await TrayWatcher.start(home.env);
  });
  afterEach(async ({ task }) => {
    if (task.result?.state === 'fail') console.error(`--- app output ---\n${app?.output()}`);
    await app?.end();
    await desktop?.end();
    await watcher?.end();
    await server?.end();
    await systemBus?.end();
    app = desktop = watcher = server = systemBus = undefined;
    home.remove();
  });

  /** Starts the app on `settings` under a desktop serving `services`, with a focus running. */
  async function focusRunning(settings: Record<string, unknown>, services: DesktopService[]): Promise<void> {
    home.storeSettings({ focusDuration: FOCUS_SECONDS, ...settings });
    desktop = await FakeDesktop.start(home.env, services);
    app = startApp(home);
    await trayShows('the ready session', (shown) => menuIs(shown, ['Start', 'Open', 'Quit']));
    await watcher!.click('Start');
    await running();
  }

  const trayShows = (what: string, check: (shown: TraySnapshot) => boolean) => watcher!.waitUntil(what, check);
  const menuIs = (shown: TraySnapshot, labels: string[]) =>
    JSON.stringify(visibleLabels(shown)) === JSON.stringify(labels);
  const running = () => trayShows('a running focus', (shown) => menuIs(shown, ['Pause', 'Open', 'Quit']));
  const paused = () => trayShows('the focus paused', (shown) => menuIs(shown, ['Start', 'Open', 'Quit']));
  const welcomes = () => server!.received().filter((record) => record.notify.summary === WELCOME_BACK);

  it('sleep pauses the focus; back after a break’s length, the time away counted as a break', async () => {
    // A break of length 0: any time away is as long as a break.
    await focusRunning({ breakDuration: 0 }, ['login1']);

    await desktop!.sleep();
    const asleep = await paused();
    expect(asleep.title).toMatch(/^Focus - (10:00|9:5\d) left$/);
    await desktop!.wake();

    const [welcome] = await waitForWelcome();
    expect(welcome.notify).toMatchObject({ body: 'Your time away counted as a break.', actions: [] });
    // A fresh focus at its full length runs.
    await trayShows(
      'a fresh focus running',
      (shown) => menuIs(shown, ['Pause', 'Open', 'Quit']) && /^Focus - (10:00|9:5\d) left$/.test(shown.title ?? ''),
    );
  });

  it('a locked screen pauses the focus and unlocking runs it on; a forged screen saver signal is not believed', async () => {
    await focusRunning({ breakDuration: 3600 }, ['login1', 'freedesktop-screensaver']);
    // Believed, this would hold the user away through everything below.
    await forgeSignal(
      home.env,
      'session',
      '/org/freedesktop/ScreenSaver',
      'org.freedesktop.ScreenSaver.ActiveChanged',
      ['true'],
    );

    await desktop!.lock();
    const locked = await paused();
    await desktop!.unlock();
    const back = await running();
    expect(back.title).toBe(locked.title);

    await desktop!.screenSaver('freedesktop', true);
    await paused();
    await desktop!.screenSaver('freedesktop', false);
    await running();
    expect(welcomes()).toEqual([]);
  });

  it('GNOME’s idle monitor: idle time pauses the focus, input runs it on, and an idle inhibitor keeps the user present', async () => {
    await focusRunning({ breakDuration: 3600, awayAfterMinutes: 2 }, ['login1', 'mutter-idle', 'gnome-session']);
    await desktop!.waitForCall('org.gnome.Mutter.IdleMonitor.AddIdleWatch', '(uint64 120000,)');

    await desktop!.idle(120_000);
    const idle = await paused();
    // The two minutes of idle time before the monitor told are given back.
    expect(idle.title).toBe('Focus - 10:00 left');
    await desktop!.input();
    await running();

    // A film playing: idle time is not an absence. Believed, it would hold the user away after
    // the screen is unlocked below.
    await desktop!.inhibitedActions(INHIBIT_IDLE);
    await desktop!.idle(120_000);
    await desktop!.lock();
    await paused();
    await desktop!.unlock();
    await running();
    expect(welcomes()).toEqual([]);
  });

  it('a setting under a minute is watched as a minute, the shortest idle time the host takes', async () => {
    await focusRunning({ breakDuration: 3600, awayAfterMinutes: 0.5 }, ['login1', 'mutter-idle']);
    await desktop!.waitForCall('org.gnome.Mutter.IdleMonitor.AddIdleWatch', '(uint64 60000,)');
  });

  const waitForWelcome = () =>
    waitFor('the welcome notification', async () => (welcomes().length > 0 ? welcomes() : undefined));
});
