import { exitProcess, getCurrentWindow, isHostPresent, type UnlistenFn } from '../bridge';

/**
 * Brings the main window back: shows it if hidden, restores it if minimized, then gives it the
 * focus, each step after the previous one. Without the host there is no window to act on.
 */
export async function focusMainWindow(): Promise<void> {
  if (!isHostPresent()) return;
  const main = getCurrentWindow();
  if (!(await main.isVisible())) await main.show();
  if (await main.isMinimized()) await main.unminimize();
  await main.setFocus();
}

/** A double click on the tray icon: show and focus at once, without asking the window first. */
export function showMainWindowAtOnce(): void {
  const main = getCurrentWindow();
  const report = (error: unknown) => console.error('Failed to bring the main window forward:', error);
  main.show().catch(report);
  main.setFocus().catch(report);
}

/**
 * From now on a request to close the main window hides it instead, when `hasTray` settles true;
 * when it settles false the window closes as usual. A request that comes before the tray is
 * ready waits for it, so closing the window right after start-up still ends in the tray.
 * Resolves with the way to stop that.
 */
export function hideMainWindowOnClose(hasTray: () => Promise<boolean>): Promise<UnlistenFn> {
  const main = getCurrentWindow();
  return main.onCloseRequested(async (event) => {
    if (!(await hasTray())) return;
    event.preventDefault();
    await main.hide();
  });
}

/** Closes the main window for good, which ends the program. */
export async function quitProgram(): Promise<void> {
  await getCurrentWindow().destroy();
  // The host ends the program once its last window is gone and may refuse this request; the
  // request only covers a host that would keep running without windows.
  await exitProcess(0).catch(() => {});
}
