// The tray and the main window's presence: the status shown in the tray or the page title,
// close-to-tray, and bringing the window back.
export { TrayProvider } from './TrayProvider';
export { useTrayContext } from './useTrayContext';
export type { TrayContextValue } from './trayController';
export type { TimerStatus, TrayHandlers } from './TimerStatus';
