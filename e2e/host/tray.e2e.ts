// The real app in the tray, seen from a panel on the test's private bus: the item and its first
// menu, the item saying it is a menu, closing the window into the tray, bringing it back by "Open"
// and by activating the icon, and "Quit". Without any tray, closing the window ends the program as
// usual, also when the tray went away after the icon was made; a tray that comes back takes the
// icon again, and so does one that only comes after the program started (a panel that starts
// after the login entry), of either kind.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { exitWithin, run, waitWhileRunning, type RunningProcess } from '../shared/processes';
import { waitFor } from '../shared/wait';
import { startApp } from './harness/app';
import { sendCloseRequest } from './harness/paths';
import { createScratchHome, type ScratchHome } from './harness/scratch-home';
import { TrayWatcher, visibleLabels } from './harness/tray-watcher';
import { XembedTray } from './harness/xembed-tray';
import { findWindow, windowInfo, type WindowInfo } from './harness/x11';

describe('the tray', () => {
  let home: ScratchHome;
  let app: RunningProcess | undefined;
  let watcher: TrayWatcher | undefined;
  let xembed: XembedTray | undefined;

  beforeEach(() => {
    home = createScratchHome();
    home.completeOnboarding();
  });
  afterEach(async ({ task }) => {
    if (task.result?.state === 'fail') console.error(`--- app output ---\n${app?.output()}`);
    await app?.end();
    await watcher?.end();
    await xembed?.end();
    app = watcher = xembed = undefined;
    home.remove();
  });

  const closeWindow = (id: string) => run(sendCloseRequest, [id], home.env);
  const waitUntilShown = (id: string, shown: boolean) =>
    waitFor(`the window to be ${shown ? 'shown' : 'hidden'}`, async () =>
      (await windowInfo(home.env, id)).viewable === shown ? true : undefined,
    );

  it('keeps the program in the tray when its window is closed, and brings the window back', async () => {
    watcher = await TrayWatcher.start(home.env);
    app = startApp(home);
    const window = await findWindow(home.env, 'Stillwander');

    // The icon starts with its title "Stillwander"; its first menu is set before the tooltip. The
    // session's first status (a paused 25-minute focus) may reach the tray after that or, as a
    // rule, be dropped because the tray was not ready yet.
    const ready = await watcher.waitUntil(
      'the first menu and tooltip',
      (shown) => shown.items > 0 && shown.title !== 'Stillwander',
    );
    expect(visibleLabels(ready)).toEqual(['Start', 'Open', 'Quit']);
    expect(['Stillwander - Ready', 'Focus - 25:00 left']).toContain(ready.title);
    expect(ready.label).toBe(ready.title);
    expect(ready.tooltip).toBe(ready.title);

    // Panels that read the ToolTip property on hover (LXQt, KDE Plasma) see the countdown too.
    await watcher.click('Start');
    const counting = await watcher.waitUntil('the countdown in the tooltip', (shown) =>
      /^Focus - 24:\d\d left$/.test(shown.tooltip ?? ''),
    );
    expect(counting.label).toBe(counting.tooltip);

    await closeWindow(window.id);
    await waitUntilShown(window.id, false);
    await watcher.click('Open');
    await waitUntilShown(window.id, true);

    await closeWindow(window.id);
    await waitUntilShown(window.id, false);
    await watcher.activate();
    await waitUntilShown(window.id, true);
    expect(app.status()).toBeUndefined();

    await watcher.click('Quit');
    expect(await exitWithin(app, 10_000)).toEqual({ code: 0, signal: null });
    expect(JSON.parse(home.storeFile('settings.json') ?? '{}')).toHaveProperty('preferences.settings');
  });

  // What the app notes on standard error when the desktop's tray goes and comes back; a test
  // waits for it before it closes the window, so that the app has seen the change.
  const waitForNote = (change: 'gone' | 'back' | 'not there yet') =>
    waitWhileRunning(app!, `the app to note that the tray is ${change}`, async () => {
      const note = change === 'not there yet' ? 'has no system tray yet' : `the desktop's system tray is ${change}`;
      return app!.output().includes(note) ? true : undefined;
    });
  const startInTray = async () => {
    watcher = await TrayWatcher.start(home.env);
    app = startApp(home);
    const window = await findWindow(home.env, 'Stillwander');
    await watcher.waitUntil('the first menu', (shown) => visibleLabels(shown).includes('Open'));
    return window;
  };

  // Panels that speak StatusNotifierItem directly open the menu of an item that says it is one on
  // a left click, and otherwise activate it; they read the property alone or with all the others.
  it('tells panels that its item is a menu', async () => {
    await startInTray();
    const all = await watcher!.readItem('GetAll');
    expect(all).toContain("'ItemIsMenu': <true>");
    expect(all).toMatch(/'ToolTip': <\('', @a\(iiay\) \[\], '(Stillwander - Ready|Focus - 25:00 left)', ''\)>/);
    expect(all).toContain("'Id': <'stillwander'>");
    expect(all).toContain("'Menu': <objectpath '/org/ayatana/NotificationItem/stillwander/");
    expect(await watcher!.readItem('Get', ['ItemIsMenu'])).toBe('(<true>,)\n');
    // The library still answers the other properties one by one.
    expect(await watcher!.readItem('Get', ['Id'])).toBe("(<'stillwander'>,)\n");
  });

  // A panel that crashed takes the watcher with it (its name loses its owner); one switched off
  // leaves a watcher with no host.
  const takeTrayAway: [string, (tray: TrayWatcher) => Promise<void>][] = [
    ['the tray watcher ends', (tray) => tray.end()],
    ['the panel leaves the tray watcher', (tray) => tray.setHost(false)],
  ];

  it.each(takeTrayAway)('ends the program when its window is closed after %s', async (_, takeAway) => {
    const window = await startInTray();
    await takeAway(watcher!);
    await waitForNote('gone');
    await closeWindow(window.id);
    expect(await exitWithin(app!, 10_000)).toEqual({ code: 0, signal: null });
  });

  const startWithoutTray = async () => {
    app = startApp(home);
    const window = await findWindow(home.env, 'Stillwander');
    await waitForNote('not there yet');
    return window;
  };

  // Each starts the app and answers its window once a tray has come (back), with that tray.
  const trayArrives: [string, () => Promise<{ window: WindowInfo; tray: TrayWatcher }>][] = [
    [
      'a new tray watcher starts',
      async () => {
        const window = await startInTray();
        await watcher!.end();
        await waitForNote('gone');
        return { window, tray: await TrayWatcher.start(home.env) };
      },
    ],
    [
      'the panel comes back',
      async () => {
        const window = await startInTray();
        await watcher!.setHost(false);
        await waitForNote('gone');
        await watcher!.setHost(true);
        return { window, tray: watcher! };
      },
    ],
    [
      'a tray watcher starts after the program (a panel that starts after the login entry)',
      async () => ({ window: await startWithoutTray(), tray: await TrayWatcher.start(home.env) }),
    ],
  ];

  it.each(trayArrives)('hides the window in the tray once %s', async (_, arrive) => {
    const { window, tray } = await arrive();
    watcher = tray;
    await waitForNote('back');
    // The item is registered with the watcher there is now, with the menu it had.
    const shown = await watcher.waitUntil('the item and its menu', (tray) => visibleLabels(tray).includes('Open'));
    expect(visibleLabels(shown)).toEqual(['Start', 'Open', 'Quit']);

    await closeWindow(window.id);
    await waitUntilShown(window.id, false);
    await watcher.click('Open');
    await waitUntilShown(window.id, true);
    expect(app!.status()).toBeUndefined();
  });

  it('embeds its icon in an XEmbed tray that starts after it, and hides in it from then on', async () => {
    const window = await startWithoutTray();
    xembed = await XembedTray.start(home.env);
    await waitForNote('back');
    await xembed.waitForIcon('stillwander');

    await closeWindow(window.id);
    await waitUntilShown(window.id, false);
    expect(app!.status()).toBeUndefined();
  });

  it('ends the program when its window is closed in a session without a tray', async () => {
    app = startApp(home);
    const window = await findWindow(home.env, 'Stillwander');
    // The page has set its tray up once the settings have been read and stored.
    await waitFor('the settings to be stored', async () => home.storeFile('settings.json'), 20_000);
    await closeWindow(window.id);
    expect(await exitWithin(app, 10_000)).toEqual({ code: 0, signal: null });
  });
});
