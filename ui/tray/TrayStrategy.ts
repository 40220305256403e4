import { Channel, Menu, type MenuChoice, type MenuItem, type TrayIcon } from '../bridge';
import { quitProgram } from './mainWindow';
import type { StatusStrategy } from './StrategyHolder';
import type { TimerStatus, TrayHandlers } from './TimerStatus';
import { formatTooltip, MENU_IDS, READY_TOOLTIP, tooltipCountdown, trayMenuItems } from './trayTexts';

export interface Ref<T> {
  current: T;
}

/**
 * In the host, the tray icon carries the status: its menu follows the phase and whether it runs,
 * its tooltip the time left. The menu is rebuilt only when `isPaused` or `isBreak` changes, so a
 * running phase costs one tooltip change a second and nothing more. While the page is hidden, a
 * running phase's tooltip is handed to the host to count down, so that the page can sleep until
 * the phase ends instead of sending a text every second. A break due that waits for the user,
 * announced or held back, shows "Break waiting" and the menu of a paused phase.
 */
export class TrayStrategy implements StatusStrategy {
  /**
   * The tray icon, once it is set up with its first menu (see `attach`); statuses before that are
   * dropped. This strategy alone writes it, and the status the tray shows.
   */
  readonly trayRef: Ref<TrayIcon | null> = { current: null };
  /** The status the tray shows. */
  readonly prevStateRef: Ref<TimerStatus | null> = { current: null };
  #menu: Menu | null = null;
  #choices: Channel<MenuChoice> | null = null;
  // Menu and tooltip changes reach the host one after the other, so the tray always ends up
  // showing the status that came last.
  #queue: Promise<void> = Promise.resolve();

  constructor(
    /** The handlers the session registered last, read when an entry is chosen. */
    readonly handlersRef: Ref<TrayHandlers | null>,
    readonly handleFocusWindow: () => Promise<void>,
  ) {}

  formatTooltip(status: TimerStatus): string {
    return formatTooltip(status);
  }

  async update(status: TimerStatus): Promise<void> {
    const tray = this.trayRef.current;
    if (!tray) return;
    const previous = this.prevStateRef.current;
    const menuChanges = !previous || previous.isPaused !== status.isPaused || previous.isBreak !== status.isBreak;
    // Recorded before the menu is built: a status that comes meanwhile compares against this one.
    this.prevStateRef.current = status;
    const menuSet = menuChanges ? this.#inTurn(() => this.#replaceMenu(tray, trayMenuItems(status))) : null;
    // Queued at once, so it follows this status's menu and comes before any later tooltip.
    this.#inTurn(() => this.#showTooltip(tray, status)).catch(() => {});
    try {
      await menuSet;
    } catch (error) {
      console.error('Failed to update the tray menu:', error);
    }
  }

  /** Takes `tray` once it shows the first menu: the statuses from then on go to it. */
  async attach(tray: TrayIcon): Promise<void> {
    await this.#setFirstMenu(tray);
    this.trayRef.current = tray;
  }

  /**
   * Shows the status's tooltip again whenever the page is hidden or shown, so that the host
   * counts it down exactly while nobody sees the page. Answers the function that stops that.
   */
  followVisibility(): () => void {
    const showAgain = () => {
      const tray = this.trayRef.current;
      const status = this.prevStateRef.current;
      if (tray && status) this.#inTurn(() => this.#showTooltip(tray, status)).catch(() => {});
    };
    document.addEventListener('visibilitychange', showAgain);
    return () => document.removeEventListener('visibilitychange', showAgain);
  }

  /** Puts back the first menu and the "Ready" tooltip, while the tray has shown no status yet. */
  showReadyAgain(): Promise<void> {
    const tray = this.trayRef.current;
    if (!tray || this.prevStateRef.current) return Promise.resolve();
    return this.#setFirstMenu(tray);
  }

  /** The menu of a session that has not started and the "Ready" tooltip. */
  #setFirstMenu(tray: TrayIcon): Promise<void> {
    return this.#inTurn(async () => {
      await this.#replaceMenu(tray, trayMenuItems(null));
      await tray.setTooltip(READY_TOOLTIP);
    });
  }

  #showTooltip(tray: TrayIcon, status: TimerStatus): Promise<void> {
    // A waiting break stands paused, so it is never handed over: its tooltip has no time in it.
    if (document.visibilityState === 'hidden' && !status.isPaused)
      return tray.setTooltipCountdown(tooltipCountdown(status));
    return tray.setTooltip(this.formatTooltip(status));
  }

  #inTurn(change: () => Promise<void>): Promise<void> {
    const done = this.#queue.then(change);
    this.#queue = done.catch(() => {});
    return done;
  }

  async #replaceMenu(tray: TrayIcon, items: MenuItem[]): Promise<void> {
    // One channel serves every menu: a choice names its entry, and entries mean the same in all.
    this.#choices ??= new Channel<MenuChoice>((choice) => this.#choose(choice?.id));
    const menu = await Menu.create(items, this.#choices);
    try {
      await tray.setMenu(menu);
    } catch (error) {
      menu.close().catch(() => {});
      throw error;
    }
    // The host keeps a menu until it is closed; without this they would pile up over a day.
    this.#menu?.close().catch(() => {});
    this.#menu = menu;
  }

  #choose(id: unknown): void {
    const action = new Map<unknown, () => void | Promise<void>>([
      [MENU_IDS.START_PAUSE, () => this.handlersRef.current?.onStartPause()],
      [MENU_IDS.SKIP_BREAK, () => this.handlersRef.current?.onSkipBreak()],
      [MENU_IDS.OPEN_WINDOW, () => this.handleFocusWindow()],
      [MENU_IDS.QUIT, quitProgram],
    ]).get(id);
    if (!action) {
      console.error('Unknown tray menu entry:', id);
      return;
    }
    const report = (error: unknown) => console.error(`Error handling tray menu entry ${String(id)}:`, error);
    try {
      // Called at once: the handlers are the ones registered at the moment of the choice.
      Promise.resolve(action()).catch(report);
    } catch (error) {
      report(error);
    }
  }
}
