// The one way the UI reaches the native host. Feature code imports from here only, but for the
// history page's queries (./historyQueries): re-exported here, they would be in the start-up script
// too, while only that page, which loads on demand, uses them.
export { isHostPresent } from './hostPresence';
export { invoke, type InvokeArgs } from './invoke';
export { listen, emit, type HostEvent, type EventHandler, type UnlistenFn } from './events';
export { Channel } from './channel';
export {
  getCurrentWindow,
  AppWindow,
  CloseRequestedEvent,
  CLOSE_REQUESTED_EVENT,
  type CloseRequestedHandler,
  type UserAttentionType,
} from './window';
export {
  getVersion,
  getName,
  getIdentifier,
  setAppTheme,
  getDefaultWindowIcon,
  type AppTheme,
  type HostImage,
} from './app';
export {
  onPresenceChange,
  watchIdleTime,
  readPresenceChange,
  type PresenceChange,
  type AbsenceReason,
} from './presence';
export {
  onQuietChange,
  getQuietState,
  readQuietChange,
  readQuietState,
  type QuietChange,
  type QuietState,
  type QuietReason,
} from './quiet';
export { checkAutostart, enableAutostart, disableAutostart } from './autostart';
export { Menu, type MenuChoice, type MenuItem } from './menu';
export { TrayIcon, type TooltipCountdown, type TrayEvent, type TrayIconOptions } from './tray';
export { exitProcess } from './process';
export {
  recordHistoryEvent,
  type HistoryEvent,
  type HistoryWhat,
  type HistoryBreakType,
  type HistorySummary,
  type HistorySummaryRow,
  type HistoryExport,
} from './history';
