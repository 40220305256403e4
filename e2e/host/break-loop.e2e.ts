// A working session of the real app, driven as a user would from the tray and the notification's
// buttons, with a panel and a notification server of the test's own on the private bus and a
// 3-second focus stored in the settings: Start from the tray, the break announced when the focus
// runs out, "Take Break" bringing the window forward with the break counting down in the tray,
// and "Skip Break" back to focus. Once with the window shown, once with it in the tray throughout.
// And a break due started from the tray, as the dialog's "Start Break" starts it; and a break
// started in the window: its notification comes down, and its Snooze, pressed late, changes
// nothing.
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { run, type RunningProcess } from '../shared/processes';
import { waitFor } from '../shared/wait';
import { DrivenApp, startApp } from './harness/app';
import { NotificationServer, type NotifyRecord } from './harness/notification-server';
import { sendCloseRequest } from './harness/paths';
import { createScratchHome, type ScratchHome } from './harness/scratch-home';
import { TrayWatcher, visibleLabels, type TraySnapshot } from './harness/tray-watcher';
import { findWindow, windowInfo } from './harness/x11';

const FOCUS_SECONDS = 3;
const POSTURE_BREAK = 'Time for a Posture Break! 💪';
const BREAK_COMPLETE = 'Break Complete! 🎯';

describe('a working session from the tray and the notifications', () => {
  let home: ScratchHome;
  let app: RunningProcess | undefined;
  let driven: DrivenApp | undefined;
  let watcher: TrayWatcher | undefined;
  let server: NotificationServer | undefined;

  beforeEach(async () => {
    home = createScratchHome();
    home.completeOnboarding();
    // Only back breaks, so every announcement is the posture break.
    home.storeSettings({ focusDuration: FOCUS_SECONDS, breaks: { back: true, wrist: false, eyes: false } });
    server = await NotificationServer.start(home.env);
    watcher = await TrayWatcher.start(home.env);
  });
  afterEach(async ({ task }) => {
    if (task.result?.state === 'fail') console.error(`--- app output ---\n${app?.output() ?? driven?.output()}`);
    await app?.end();
    await driven?.close();
    await watcher?.end();
    await server?.end();
    app = driven = watcher = server = undefined;
    home.remove();
  });

  // The session publishes its first status as it starts, usually before the tray is ready for it
  // (then the tray keeps its first tooltip, which says the same: a paused focus).
  const readySession = (shown: TraySnapshot) =>
    menuIs(['Start', 'Open', 'Quit'])(shown) &&
    ['Stillwander - Ready', `Focus - 0:0${FOCUS_SECONDS} left`].includes(shown.title ?? '');
  const trayShows = (what: string, check: (shown: TraySnapshot) => boolean) => watcher!.waitUntil(what, check);
  const menuIs = (labels: string[]) => (shown: TraySnapshot) =>
    JSON.stringify(visibleLabels(shown)) === JSON.stringify(labels);
  const announcement = (summary: string) =>
    waitFor(
      `the notification "${summary}"`,
      async () => server!.received().find((record) => record.notify.summary === summary),
      20_000,
    );
  const breakAnnouncement = () => announcement(POSTURE_BREAK);
  const waitUntilShown = (id: string, shown: boolean) =>
    waitFor(`the window to be ${shown ? 'shown' : 'hidden'}`, async () =>
      (await windowInfo(home.env, id)).viewable === shown ? true : undefined,
    );

  // From the announcement on, the same in both runs: the buttons, Take Break, Skip Break.
  async function takeTheBreakThenSkipIt(announcement: NotifyRecord, windowId: string): Promise<void> {
    expect(announcement.notify.actions).toEqual([
      'stillwander:take_break_action',
      'Take Break',
      'stillwander:snooze_action',
      'Snooze 5 min',
    ]);
    await server!.invokeAction(announcement.id, 'stillwander:take_break_action');
    await waitUntilShown(windowId, true);
    const onBreak = await trayShows('the break in the tray', (shown) =>
      /^Break - (4:59|5:00) left$/.test(shown.title ?? ''),
    );
    expect(visibleLabels(onBreak)).toEqual(['Pause', 'Skip Break', 'Open', 'Quit']);

    await watcher!.click('Skip Break');
    await trayShows(
      'a running focus',
      (shown) => menuIs(['Pause', 'Open', 'Quit'])(shown) && /^Focus - 0:0\d left$/.test(shown.title ?? ''),
    );
  }

  it('runs focus, announces the break and takes it with the window shown', async () => {
    app = startApp(home);
    const window = await findWindow(home.env, 'Stillwander');
    await trayShows('the ready session', readySession);

    await watcher!.click('Start');
    await trayShows('the focus running', menuIs(['Pause', 'Open', 'Quit']));
    await takeTheBreakThenSkipIt(await breakAnnouncement(), window.id);
  });

  it('ends the focus on time with the window in the tray', async () => {
    app = startApp(home);
    const window = await findWindow(home.env, 'Stillwander');
    await trayShows('the ready session', readySession);
    await run(sendCloseRequest, [window.id], home.env);
    await waitUntilShown(window.id, false);

    const started = Date.now();
    await watcher!.click('Start');
    const announcement = await breakAnnouncement();
    const took = (Date.now() - started) / 1000;
    // On time: not before the focus is over, and within a couple of seconds of it on a busy machine.
    expect(took).toBeGreaterThanOrEqual(FOCUS_SECONDS - 0.2);
    expect(took).toBeLessThan(FOCUS_SECONDS + 2.5);
    expect((await windowInfo(home.env, window.id)).viewable).toBe(false);
    await takeTheBreakThenSkipIt(announcement, window.id);
  });

  it('with automatic breaks off, Start in the tray starts the break due, and the dialog shows it running', async () => {
    home.storeSettings({
      focusDuration: FOCUS_SECONDS,
      autoBreak: false,
      breaks: { back: true, wrist: false, eyes: false },
    });
    driven = await DrivenApp.start(home);
    const page = driven.session;
    const dialogShows = (what: string, check: (text: string) => boolean) =>
      waitFor(what, async () => (check(await page.elementText(await page.findElement('//body'))) ? true : undefined));
    await trayShows('the ready session', readySession);

    await watcher!.click('Start');
    const due = await trayShows('the break waiting', (shown) => shown.title === 'Break waiting');
    expect(visibleLabels(due)).toEqual(['Start', 'Open', 'Quit']);
    await dialogShows('the dialog offering the break', (text) => text.includes('Start Break'));

    await watcher!.click('Start');
    const onBreak = await trayShows('the break in the tray', (shown) =>
      /^Break - (4:59|5:00) left$/.test(shown.title ?? ''),
    );
    expect(visibleLabels(onBreak)).toEqual(['Pause', 'Skip Break', 'Open', 'Quit']);
    await dialogShows(
      'the dialog showing the running break',
      (text) => text.includes('Return to Work') && !text.includes('Start Break'),
    );
  });

  it("counts the tray's tooltip down every second with the window in the tray, and on when it shows", async () => {
    home.storeSettings({ focusDuration: 30, breaks: { back: true, wrist: false, eyes: false } });
    app = startApp(home);
    const window = await findWindow(home.env, 'Stillwander');
    await trayShows('the ready session', menuIs(['Start', 'Open', 'Quit']));
    await run(sendCloseRequest, [window.id], home.env);
    await waitUntilShown(window.id, false);

    await watcher!.click('Start');
    const counted = new Set<string>();
    await trayShows('three seconds counted in the tray', (shown) => {
      if (/^Focus - 0:[0-2]\d left$/.test(shown.title ?? '') && shown.label === shown.title) counted.add(shown.title!);
      return counted.size >= 3;
    });
    await watcher!.click('Open');
    await waitUntilShown(window.id, true);
    const before = (await watcher!.snapshot()).title;
    await trayShows('the count going on with the window shown', (shown) => shown.title !== before);
    expect((await watcher!.snapshot()).title).toMatch(/^Focus - 0:[0-2]\d left$/);
  });

  it('withdraws the notification of a break started in the window, and its late Snooze changes nothing', async () => {
    home.storeSettings({
      focusDuration: FOCUS_SECONDS,
      breakDuration: 6,
      autoFocus: false,
      breaks: { back: true, wrist: false, eyes: false },
    });
    driven = await DrivenApp.start(home);
    await trayShows('the ready session', readySession);
    await watcher!.click('Start');
    const asked = await breakAnnouncement();

    const { session } = driven;
    await session.click(
      await waitFor('the Start Break button', () => session.findElement("//button[.='Start Break']")),
    );
    await trayShows('the break in the tray', (shown) => /^Break - 0:0[56] left$/.test(shown.title ?? ''));
    await waitFor('the break notification to be closed', async () =>
      server!.closed().includes(asked.id) ? true : undefined,
    );
    // Closed because the break started, not because its end replaced the announcement.
    expect(server!.received().map((record) => record.notify.summary)).toEqual([POSTURE_BREAK]);

    // As notification-daemon does: the bubble stays up until its timeout, and its button works.
    await server!.invokeAction(asked.id, 'stillwander:snooze_action');
    const ended = await announcement(BREAK_COMPLETE);
    // Pressed after the late Snooze on the same connection, so that one has been handled by now.
    await server!.invokeAction(ended.id, 'stillwander:start_focus_action');
    await trayShows(
      'the focus after the break',
      (shown) => menuIs(['Pause', 'Open', 'Quit'])(shown) && /^Focus - 0:0\d left$/.test(shown.title ?? ''),
    );
    expect(server!.closed()).toEqual([asked.id, ended.id]);

    const database = join(home.env.XDG_DATA_HOME!, 'com.stillwander.app', 'history.sqlite3');
    const recorded = await waitFor('the break in the history', async () => {
      if (!existsSync(database)) return undefined;
      const events = (await run('sqlite3', [database, 'SELECT what FROM events ORDER BY id'], home.env)).trim();
      return events.includes('break-completed') ? events.split('\n') : undefined;
    });
    expect(recorded).toEqual(['focus-completed', 'break-started', 'break-completed']);
  });
});
