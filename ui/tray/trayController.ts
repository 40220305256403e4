import { Channel, getDefaultWindowIcon, isHostPresent, TrayIcon, type TrayEvent, type UnlistenFn } from '../bridge';
import { focusMainWindow, hideMainWindowOnClose, showMainWindowAtOnce } from './mainWindow';
import { StrategyHolder } from './StrategyHolder';
import type { TimerStatus, TrayHandlers } from './TimerStatus';
import { TitleStrategy } from './TitleStrategy';
import { TrayStrategy, type Ref } from './TrayStrategy';
import { TRAY_TITLE } from './trayTexts';

/** What the tray offers the session. */
export interface TrayContextValue {
  /** Shows a status through the current strategy; settles when the strategy has. */
  updateNotifier(status: TimerStatus): Promise<void>;
  /** The handlers the tray's entries call from now on. */
  setTrayHandlers(handlers: TrayHandlers): void;
  /** Shows, restores and focuses the main window; does nothing without the host. */
  handleFocusWindow(): Promise<void>;
}

export interface TrayController {
  members: TrayContextValue;
  /**
   * Sets the tray up the first time; while started, closing the main window hides it once the
   * tray is ready (and closes it when there is none). Returns the function that stops that.
   */
  start(): () => void;
}

/**
 * The tray's logic apart from React. Inside the host the status goes to the tray icon, in a plain
 * browser to the page title. Nothing here is created in the host before `start`.
 */
export function createTrayController(): TrayController {
  const handlersRef: Ref<TrayHandlers | null> = { current: null };
  const tray = isHostPresent() ? new TrayStrategy(handlersRef, focusMainWindow) : null;
  const holder = new StrategyHolder(tray ?? new TitleStrategy());
  let trayReady: Promise<boolean> | null = null;
  let started = 0;

  const members: TrayContextValue = {
    updateNotifier: (status) => holder.update(status),
    setTrayHandlers(handlers) {
      handlersRef.current = handlers;
      // The first menu's entries already call whatever is registered; setting it again also
      // puts back the "Ready" tooltip for a session that has not published yet.
      tray?.showReadyAgain().catch((error: unknown) => console.error('Failed to update the tray menu:', error));
    },
    handleFocusWindow: focusMainWindow,
  };

  // Resolves true once the tray shows its first menu; the host puts the icon into whichever tray
  // the desktop has, now or later, and only asks the page about a close while there is one. When
  // the host cannot make the icon it resolves false, and closing the window goes on closing it: a
  // hidden window with no tray icon would leave the user no way back.
  async function setUpTray(strategy: TrayStrategy): Promise<boolean> {
    try {
      const icon = await getDefaultWindowIcon();
      if (started === 0) return false;
      const trayIcon = await TrayIcon.create({
        title: TRAY_TITLE,
        icon,
        menuOnLeftClick: true,
        events: new Channel<TrayEvent>((event) => {
          if (event?.type === 'DoubleClick') showMainWindowAtOnce();
        }),
      });
      if (started === 0) return false;
      await strategy.attach(trayIcon);
      return true;
    } catch (error) {
      console.error('Failed to set up the tray:', error);
      return false;
    }
  }

  return {
    members,
    start() {
      started += 1;
      if (!tray) return () => void (started -= 1);
      let stopped = false;
      let stopHiding: UnlistenFn | undefined;
      const stopFollowing = tray.followVisibility();
      const ready = (trayReady ??= setUpTray(tray));
      // Listening starts before the tray is there, so that no close request falls between the
      // tray showing its menu and the window hiding on close.
      void hideMainWindowOnClose(() => ready).then(
        (unlisten) => (stopped ? unlisten() : (stopHiding = unlisten)),
        (error: unknown) => console.error('Failed to listen for close requests of the main window:', error),
      );
      return () => {
        started -= 1;
        stopped = true;
        stopHiding?.();
        stopFollowing();
      };
    },
  };
}
