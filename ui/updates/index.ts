// Updates: the client of the host's updater, the update manager and its context.
export { UpdaterProvider } from './UpdaterProvider';
export { useUpdaterContext } from './useUpdaterContext';
export { UpdateClient, updateClient } from './UpdateClient';
export { formatBytes } from './formatBytes';
export type { UpdaterContextValue } from './UpdaterContext';
export type { DownloadProgress, UpdateAvailability, UpdateInfo, UpdateStatus, UpdaterState } from './types';
