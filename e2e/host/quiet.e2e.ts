// Breaks that wait while the user presents, in the real app under a desktop of the test's own:
// the notification server's Inhibited property (as KDE Plasma has it), GNOME's show-banners key
// in a private GSettings backend (the schema compiled into the test's own folder), and a
// full-screen window in front, made with X properties as a window manager sets them. What the
// user sees is read where the desktop shows it: the notifications on the bus and the tray.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync } from 'node:fs';
import { basename, join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { run, startProcess, type RunningProcess } from '../shared/processes';
import { waitFor } from '../shared/wait';
import { startApp } from './harness/app';
import { NotificationServer } from './harness/notification-server';
import { notificationsSchema } from './harness/paths';
import { createScratchHome, type ScratchHome } from './harness/scratch-home';
import { TrayWatcher, visibleLabels, type TraySnapshot } from './harness/tray-watcher';

const FOCUS_SECONDS = 2;
// The setting takes a fraction of a minute: the hold's limit is a matter of seconds.
const HOLD_SECONDS = 3;
const POSTURE_BREAK = 'Time for a Posture Break! 💪';
const BREAK_WAITING = 'Break waiting';

describe('breaks that wait while the user presents', () => {
  let home: ScratchHome;
  let app: RunningProcess | undefined;
  let watcher: TrayWatcher | undefined;
  let server: NotificationServer | undefined;
  let presentation: RunningProcess | undefined;

  beforeEach(async () => {
    home = createScratchHome();
    home.completeOnboarding();
    // GNOME's notification settings in a keyfile of this home, read by the app and written by
    // gsettings below; the schema compiled into the home, as the desktop installs it.
    const schemas = join(home.root, 'schemas');
    mkdirSync(schemas);
    copyFileSync(notificationsSchema, join(schemas, basename(notificationsSchema)));
    execFileSync('glib-compile-schemas', [schemas]);
    Object.assign(home.env, { GSETTINGS_BACKEND: 'keyfile', GSETTINGS_SCHEMA_DIR: schemas });
    server = await NotificationServer.start(home.env);
    watcher = await TrayWatcher.start(home.env);
  });
  afterEach(async ({ task }) => {
    if (task.result?.state === 'fail') console.error(`--- app output ---\n${app?.output()}`);
    await app?.end();
    await presentation?.end();
    await watcher?.end();
    await server?.end();
    app = watcher = server = presentation = undefined;
    home.remove();
  });

  const trayShows = (what: string, check: (shown: TraySnapshot) => boolean) => watcher!.waitUntil(what, check);
  const menuIs = (labels: string[]) => (shown: TraySnapshot) =>
    JSON.stringify(visibleLabels(shown)) === JSON.stringify(labels);
  const announcements = () => server!.received().filter((record) => record.notify.summary === POSTURE_BREAK);
  const announced = () => waitFor('the break notification', async () => announcements()[0], 20_000);

  /**
   * Starts the app on `settings`, presses Start and waits until its focus has ended into a held
   * break. Answers what the tray shows then, and when Start was pressed (on performance.now()).
   */
  async function breakHeld(
    settings: Record<string, unknown> = {},
  ): Promise<{ shown: TraySnapshot; startPressedAt: number }> {
    home.storeSettings({
      focusDuration: FOCUS_SECONDS,
      breaks: { back: true, wrist: false, eyes: false },
      ...settings,
    });
    app = startApp(home);
    await trayShows('the ready session', menuIs(['Start', 'Open', 'Quit']));
    const startPressedAt = performance.now();
    await watcher!.click('Start');
    const shown = await trayShows('the break waiting', (shown) => shown.title === BREAK_WAITING);
    return { shown, startPressedAt };
  }

  const gsettings = (...args: string[]) =>
    run('gsettings', [...args.slice(0, 1), 'org.gnome.desktop.notifications', ...args.slice(1)], home.env);

  /** A window of another program, in front and full screen, as a window manager marks it. */
  async function presentFullScreen(): Promise<string> {
    presentation = startProcess('xmessage', ['-name', 'presentation', 'Slides'], { env: home.env });
    const id = await waitFor(
      'the presentation window',
      async () =>
        (await run('xdotool', ['search', '--onlyvisible', '--classname', 'presentation'], home.env)).split('\n')[0] ||
        undefined,
    );
    await run(
      'xprop',
      ['-id', id, '-f', '_NET_WM_STATE', '32a', '-set', '_NET_WM_STATE', '_NET_WM_STATE_FULLSCREEN'],
      home.env,
    );
    await run('xprop', ['-root', '-f', '_NET_ACTIVE_WINDOW', '32x', '-set', '_NET_ACTIVE_WINDOW', id], home.env);
    return id;
  }

  it('do-not-disturb on the notification server holds the break until it is switched off', async () => {
    await server!.setInhibited(true);
    const { shown } = await breakHeld();
    // The menu of a break due, as at the end of any focus.
    expect(visibleLabels(shown)).toEqual(['Start', 'Open', 'Quit']);
    expect(announcements()).toEqual([]);

    await server!.setInhibited(false);
    const announcement = await announced();
    expect(announcement.notify.actions).toEqual([
      'stillwander:take_break_action',
      'Take Break',
      'stillwander:snooze_action',
      'Snooze 5 min',
    ]);
  });

  it('GNOME’s banners switched off hold the break until they are on again', async () => {
    await gsettings('set', 'show-banners', 'false');
    await breakHeld();
    expect(announcements()).toEqual([]);
    await gsettings('set', 'show-banners', 'true');
    await announced();
  });

  it('a full-screen window in front holds the break until it leaves full screen', async () => {
    const id = await presentFullScreen();
    await breakHeld();
    expect(announcements()).toEqual([]);
    await run('xprop', ['-id', id, '-remove', '_NET_WM_STATE'], home.env);
    await announced();
  });

  it('a break held for the minutes set is announced even while do-not-disturb stays on', async () => {
    await server!.setInhibited(true);
    const { startPressedAt } = await breakHeld({ holdAtMostMinutes: HOLD_SECONDS / 60 });
    expect(announcements()).toEqual([]);
    const announcement = await announced();
    // The hold begins as the focus ends, which is no sooner than the focus's length after Start:
    // not announced before both have run out (less the 0.2 s the page's timers may fire early).
    const announcedAfter = performance.now() - startPressedAt;
    expect(announcedAfter).toBeGreaterThanOrEqual((FOCUS_SECONDS + HOLD_SECONDS) * 1000 - 200);
    expect(announcement.notify.actions).toContain('stillwander:take_break_action');
  });

  it('with the setting off, do-not-disturb holds nothing', async () => {
    await server!.setInhibited(true);
    home.storeSettings({
      focusDuration: FOCUS_SECONDS,
      breaks: { back: true, wrist: false, eyes: false },
      holdBreaksWhenBusy: false,
    });
    app = startApp(home);
    await trayShows('the ready session', menuIs(['Start', 'Open', 'Quit']));
    await watcher!.click('Start');
    await announced();
  });
});
