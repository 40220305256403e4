import { afterEach, describe, expect, it, vi } from 'vitest';
import { CLOSE_REQUESTED_EVENT } from '../bridge';
import { DEFAULT_ICON, installFakeTrayHost, type FakeTrayOptions } from '../test/fakeTrayHost';
import type { TimerStatus } from './TimerStatus';
import { createTrayController } from './trayController';

const focus = (timeLeft: number, isPaused = false): TimerStatus => ({
  timeLeft,
  nextBreakType: 'back',
  isPaused,
  isBreak: false,
});
const pause = (status: TimerStatus): TimerStatus => ({ ...status, isPaused: true });
const rest = (timeLeft: number, isPaused = false): TimerStatus => ({ ...focus(timeLeft, isPaused), isBreak: true });

const READY = 'Stillwander - Ready';
const FIRST_MENU = ['Start', 'Open', 'Quit'];

// Stopped while the fake host is still there, so that giving back its close handling reaches it.
const stops: Array<() => void> = [];

/** A tray controller in a fake host, started; `ready` once its tray shows its first menu. */
function startTray(options: FakeTrayOptions = {}) {
  const { host, tray } = installFakeTrayHost(options);
  const controller = createTrayController();
  stops.push(controller.start());
  const ready = () =>
    vi.waitFor(() => {
      expect(host.isListening(CLOSE_REQUESTED_EVENT)).toBe(true);
      expect(tray.tooltip).toBe(READY);
    });
  const menusCreated = () => host.callsTo('plugin:menu|new').length;
  return { host, tray, ready, menusCreated, ...controller.members };
}

async function startReadyTray() {
  const started = startTray();
  await started.ready();
  return started;
}

/** Sets what document.visibilityState answers and announces it, as the web view does. */
function setVisibility(state: DocumentVisibilityState) {
  Object.defineProperty(document, 'visibilityState', { value: state, configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
}

afterEach(() => {
  Reflect.deleteProperty(document, 'visibilityState');
  stops.splice(0).forEach((stop) => stop());
  vi.restoreAllMocks();
});

describe('tray set-up', () => {
  it.each([
    ['the default window icon', DEFAULT_ICON],
    ['no icon when the host has none', null],
  ])(
    'listens for close requests, creates the tray with %s, sets the first menu and tooltip, then hides the window on close',
    async (_, icon) => {
      const { host, tray, ready } = startTray({ icon });
      await ready();
      const channel = expect.stringMatching(/^__CHANNEL__:\d+$/);
      expect(host.calls.map(({ cmd, args }) => [cmd, args])).toEqual([
        ['plugin:app|default_window_icon', {}],
        ['plugin:event|listen', { event: CLOSE_REQUESTED_EVENT }],
        ['plugin:tray|new', { title: 'Stillwander', icon, menuOnLeftClick: true, handler: channel }],
        [
          'plugin:menu|new',
          {
            items: [
              { id: 'start-pause', text: 'Start' },
              { id: 'open-window', text: 'Open' },
              { id: 'quit', text: 'Quit' },
            ],
            handler: channel,
          },
        ],
        ['plugin:tray|set_menu', { rid: 1, menu: 2 }],
        ['plugin:tray|set_tooltip', { rid: 1, tooltip: READY }],
      ]);
      expect(tray.menuTexts()).toEqual(FIRST_MENU);

      tray.requestClose();
      await vi.waitFor(() => expect(tray.window.visible).toBe(false));
      expect(host.callsTo('plugin:window|destroy')).toEqual([]);
    },
  );

  it('holds a close request that comes before the tray is ready, then hides the window', async () => {
    const { host, tray, ready } = startTray();
    const release = host.holdAnswers('plugin:tray|new');
    await vi.waitFor(() => expect(host.isListening(CLOSE_REQUESTED_EVENT)).toBe(true));
    tray.requestClose();
    await vi.waitFor(() => expect(host.callsTo('plugin:tray|new')).toHaveLength(1));
    expect(tray.window.visible).toBe(true);

    release();
    await ready();
    await vi.waitFor(() => expect(tray.window.visible).toBe(false));
    expect(tray.window.destroyed).toBe(false);
  });

  it('without a tray stops there: closing closes, no menus, statuses and handlers change nothing', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { host, tray, menusCreated, updateNotifier, setTrayHandlers } = startTray({
      trayFailure: 'This desktop session has no system tray',
    });
    await vi.waitFor(() =>
      expect(logged).toHaveBeenCalledWith(
        'Failed to set up the tray:',
        new Error('This desktop session has no system tray'),
      ),
    );
    setTrayHandlers({ onStartPause: vi.fn(), onSkipBreak: vi.fn() });
    await updateNotifier(focus(1500));
    tray.requestClose();
    await vi.waitFor(() => expect(tray.window.destroyed).toBe(true));

    expect(tray.window.visible).toBe(true);
    expect(menusCreated()).toBe(0);
    expect(host.callsTo('plugin:tray|set_tooltip')).toEqual([]);
  });

  it.each(['plugin:tray|new', 'plugin:tray|set_menu'])(
    'drops statuses that come while %s is unanswered, and remembers none of them',
    async (heldCommand) => {
      const { host, tray, ready, menusCreated, updateNotifier } = startTray();
      const release = host.holdAnswers(heldCommand);
      await vi.waitFor(() => expect(host.callsTo(heldCommand)).toHaveLength(1));
      await updateNotifier(focus(1500));
      await updateNotifier(focus(1499));
      release();
      await ready();
      expect(menusCreated()).toBe(1);
      expect(tray.tooltip).toBe(READY);

      // Had the dropped running status been remembered, this one would change no menu.
      await updateNotifier(focus(1498));
      expect(tray.menuTexts()).toEqual(['Pause', 'Open', 'Quit']);
      await vi.waitFor(() => expect(tray.tooltip).toBe('Focus - 24:58 left'));
      expect(host.callsTo('plugin:tray|set_tooltip').map((args) => args.tooltip)).toEqual([
        READY,
        'Focus - 24:58 left',
      ]);
    },
  );
});

describe('tray status', () => {
  it.each<[string, TimerStatus, string[], string]>([
    ['a paused focus at its start', focus(1500, true), FIRST_MENU, 'Focus - 25:00 left'],
    ['a running focus', focus(1499), ['Pause', 'Open', 'Quit'], 'Focus - 24:59 left'],
    ['a running break', rest(300), ['Pause', 'Skip Break', 'Open', 'Quit'], 'Break - 5:00 left'],
    ['a paused break', rest(65, true), ['Start', 'Skip Break', 'Open', 'Quit'], 'Break - 1:05 left'],
    [
      'a finished break waiting for the user',
      rest(0, true),
      ['Start', 'Skip Break', 'Open', 'Quit'],
      'Break - 0:00 left',
    ],
    ['a break that is due but not started', { ...focus(300, true), isBreakWaiting: true }, FIRST_MENU, 'Break waiting'],
    ['an hour of focus', focus(3600), ['Pause', 'Open', 'Quit'], 'Focus - 60:00 left'],
  ])('shows %s', async (_, status, menu, tooltip) => {
    const { tray, menusCreated, updateNotifier } = await startReadyTray();
    await updateNotifier(status);
    // The first status always brings its own menu, even one that reads like the first.
    expect(menusCreated()).toBe(2);
    expect(tray.menuTexts()).toEqual(menu);
    await vi.waitFor(() => expect(tray.tooltip).toBe(tooltip));
  });

  it('builds one menu per change of isPaused or isBreak and none per tick, closing the menus it replaced', async () => {
    const { host, tray, menusCreated, updateNotifier } = await startReadyTray();
    const day: Array<[TimerStatus, number]> = [
      [focus(1500, true), 1],
      [focus(1500), 1],
      [focus(1499), 0],
      [focus(1498), 0],
      [pause(focus(1498)), 1],
      [focus(1498), 1],
      [focus(1), 0],
      [rest(300), 1],
      [rest(299), 0],
      [pause(rest(299)), 1],
      [pause(rest(299)), 0],
      [rest(299), 1],
      [focus(1500), 1],
    ];
    let expected = menusCreated();
    for (const [status, newMenus] of day) {
      await updateNotifier(status);
      expected += newMenus;
      expect(menusCreated()).toBe(expected);
    }
    await vi.waitFor(() => expect(host.callsTo('plugin:tray|set_tooltip')).toHaveLength(day.length + 1));
    expect(tray.tooltip).toBe('Focus - 25:00 left');
    expect(tray.menuTexts()).toEqual(['Pause', 'Open', 'Quit']);
    await vi.waitFor(() => expect(tray.menus.filter((menu) => !menu.closed)).toEqual([tray.shown]));
  });

  it('hands a running phase to the host to count down while the page is hidden, and takes it back when shown', async () => {
    const { host, tray, updateNotifier } = await startReadyTray();
    await updateNotifier(focus(1499));
    setVisibility('hidden');
    await vi.waitFor(() => expect(tray.countdown).toEqual({ prefix: 'Focus - ', seconds: 1499, suffix: ' left' }));
    expect(tray.tooltip).toBe('Focus - 24:59 left');

    // A paused phase has nothing to count; the next running one is handed over again.
    await updateNotifier(pause(focus(1400)));
    await vi.waitFor(() => expect(tray.tooltip).toBe('Focus - 23:20 left'));
    expect(tray.countdown).toBeNull();
    await updateNotifier(rest(300));
    await vi.waitFor(() => expect(tray.countdown).toEqual({ prefix: 'Break - ', seconds: 300, suffix: ' left' }));

    setVisibility('visible');
    await vi.waitFor(() => expect(tray.countdown).toBeNull());
    expect(tray.tooltip).toBe('Break - 5:00 left');
    expect(host.callsTo('plugin:tray|set_tooltip_countdown')).toHaveLength(2);
  });

  it('shows a break due as "Break waiting" with the menu of a paused phase, never counting it down', async () => {
    const { host, tray, updateNotifier } = await startReadyTray();
    await updateNotifier(focus(1));
    setVisibility('hidden');
    await vi.waitFor(() => expect(tray.countdown).not.toBeNull());

    await updateNotifier({ ...pause(focus(300)), isBreakWaiting: true });
    await vi.waitFor(() => expect(tray.tooltip).toBe('Break waiting'));
    expect(tray.countdown).toBeNull();
    expect(tray.menuTexts()).toEqual(['Start', 'Open', 'Quit']);
    setVisibility('visible');
    await vi.waitFor(() => expect(host.callsTo('plugin:tray|set_tooltip').at(-1)?.tooltip).toBe('Break waiting'));
    expect(host.callsTo('plugin:tray|set_tooltip_countdown')).toHaveLength(1);

    // Without the mark, the same paused status is a focus again.
    await updateNotifier(pause(focus(300)));
    await vi.waitFor(() => expect(tray.tooltip).toBe('Focus - 5:00 left'));
  });

  it('ends with the latest status when statuses come faster than the host answers', async () => {
    const { host, tray, updateNotifier } = await startReadyTray();
    const release = host.holdAnswers('plugin:menu|new');
    const updates = [focus(1500), pause(focus(1500)), rest(300), rest(299)].map((status) => updateNotifier(status));
    release();
    await Promise.all(updates);
    expect(tray.menuTexts()).toEqual(['Pause', 'Skip Break', 'Open', 'Quit']);
    await vi.waitFor(() => expect(host.callsTo('plugin:tray|set_tooltip')).toHaveLength(5));
    expect(tray.tooltip).toBe('Break - 4:59 left');
  });

  it('logs a menu the host refuses and still sets the tooltip', async () => {
    const { host, tray, updateNotifier } = await startReadyTray();
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    host.handle('plugin:tray|set_menu', () => {
      throw new Error('Command plugin:tray|set_menu: argument `menu` is not a menu');
    });
    await updateNotifier(focus(1500));
    expect(logged).toHaveBeenCalledWith(
      'Failed to update the tray menu:',
      new Error('Command plugin:tray|set_menu: argument `menu` is not a menu'),
    );
    expect(tray.menuTexts()).toEqual(FIRST_MENU);
    await vi.waitFor(() => expect(tray.menus.at(-1)?.closed).toBe(true));
    await vi.waitFor(() => expect(tray.tooltip).toBe('Focus - 25:00 left'));
  });
});

describe('tray handlers', () => {
  it('sets the first menu and "Ready" again when handlers come before any status, and not after one', async () => {
    const { host, tray, menusCreated, updateNotifier, setTrayHandlers } = await startReadyTray();
    setTrayHandlers({ onStartPause: vi.fn(), onSkipBreak: vi.fn() });
    await vi.waitFor(() =>
      expect(host.callsTo('plugin:tray|set_tooltip')).toEqual([
        { rid: 1, tooltip: READY },
        { rid: 1, tooltip: READY },
      ]),
    );
    expect(menusCreated()).toBe(2);
    expect(tray.menuTexts()).toEqual(FIRST_MENU);

    await updateNotifier(focus(1500));
    setTrayHandlers({ onStartPause: vi.fn(), onSkipBreak: vi.fn() });
    await updateNotifier(focus(1499));
    await vi.waitFor(() => expect(tray.tooltip).toBe('Focus - 24:59 left'));
    expect(menusCreated()).toBe(3);
  });

  it('sets no extra menu for handlers that come before the tray is ready', async () => {
    const { host, menusCreated, ready, setTrayHandlers } = startTray();
    setTrayHandlers({ onStartPause: vi.fn(), onSkipBreak: vi.fn() });
    await ready();
    expect(menusCreated()).toBe(1);
    expect(host.callsTo('plugin:tray|set_tooltip')).toHaveLength(1);
  });

  it('calls the handlers registered last from a menu built earlier, and nothing before any', async () => {
    const { tray, updateNotifier, setTrayHandlers } = await startReadyTray();
    tray.choose('Start'); // nothing registered yet: no effect, no failure
    const first = { onStartPause: vi.fn(), onSkipBreak: vi.fn() };
    const last = { onStartPause: vi.fn(), onSkipBreak: vi.fn() };
    setTrayHandlers(first);
    await updateNotifier(rest(300));
    setTrayHandlers(last);

    tray.choose('Pause');
    tray.choose('Skip Break');
    await vi.waitFor(() => expect(last.onSkipBreak).toHaveBeenCalledTimes(1));
    expect(last.onStartPause).toHaveBeenCalledTimes(1);
    expect(first.onStartPause).not.toHaveBeenCalled();
    expect(first.onSkipBreak).not.toHaveBeenCalled();
  });

  it('logs a handler that fails', async () => {
    const { tray, setTrayHandlers } = await startReadyTray();
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    setTrayHandlers({ onStartPause: () => Promise.reject(new Error('no session')), onSkipBreak: vi.fn() });
    tray.choose('Start');
    await vi.waitFor(() =>
      expect(logged).toHaveBeenCalledWith('Error handling tray menu entry start-pause:', new Error('no session')),
    );
  });
});

describe('main window', () => {
  it.each([
    [{ visible: true, minimized: false }, ['is_visible', 'is_minimized', 'set_focus']],
    [{ visible: false, minimized: false }, ['is_visible', 'show', 'is_minimized', 'set_focus']],
    [{ visible: true, minimized: true }, ['is_visible', 'is_minimized', 'unminimize', 'set_focus']],
    [{ visible: false, minimized: true }, ['is_visible', 'show', 'is_minimized', 'unminimize', 'set_focus']],
  ])('handleFocusWindow on a window %j asks and acts in turn: %j', async (state, sequence) => {
    const { host, tray, handleFocusWindow } = await startReadyTray();
    Object.assign(tray.window, state);
    const before = host.calls.length;
    await handleFocusWindow();
    const expected = sequence.map((name) => ({ cmd: `plugin:window|${name}`, args: { label: 'main' } }));
    expect(host.calls.slice(before)).toEqual(expected);

    // The menu's "Open" goes the same way.
    Object.assign(tray.window, state);
    const beforeOpen = host.calls.length;
    tray.choose('Open');
    await vi.waitFor(() => expect(host.calls.slice(beforeOpen)).toEqual(expected));
  });

  it('on a double click on the icon shows and focuses the window at once, without asking; other events do nothing', async () => {
    const { host, tray } = await startReadyTray();
    tray.window.visible = false;
    const before = host.calls.length;
    tray.sendTrayEvent('Click');
    const release = host.holdAnswers('plugin:window|show');
    tray.sendTrayEvent('DoubleClick');
    await vi.waitFor(() => expect(host.calls.length).toBe(before + 2));
    expect(host.calls.slice(before).map((call) => call.cmd)).toEqual(['plugin:window|show', 'plugin:window|set_focus']);
    release();
    await vi.waitFor(() => expect(tray.window.visible).toBe(true));
  });

  it('quits by destroying the window, then asks the host to exit with 0 and ignores its refusal', async () => {
    const { host, tray } = await startReadyTray();
    const logged = vi.spyOn(console, 'error');
    const release = host.holdAnswers('plugin:window|destroy');
    const before = host.calls.length;
    tray.choose('Quit');
    await vi.waitFor(() => expect(host.callsTo('plugin:window|destroy')).toEqual([{ label: 'main' }]));
    expect(host.callsTo('plugin:process|exit')).toEqual([]);
    release();
    await vi.waitFor(() => expect(host.callsTo('plugin:process|exit')).toEqual([{ code: 0 }]));
    expect(host.calls.slice(before).map((call) => call.cmd)).toEqual(['plugin:window|destroy', 'plugin:process|exit']);
    expect(tray.window.destroyed).toBe(true);
    await Promise.resolve();
    expect(logged).not.toHaveBeenCalled();
  });
});
