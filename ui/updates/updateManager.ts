import { Listeners } from '../components/listeners';
import type { UpdateClient } from './UpdateClient';
import type { Toasts } from './toasts';
import { noProgress } from './downloadProgress';
import { initialUpdaterState, type UpdateAvailability, type UpdaterState } from './types';

export interface UpdaterOperations {
  /** Looks for an update; `askedByUser` also reports that there is none. */
  checkForUpdates(askedByUser?: boolean): Promise<void>;
  downloadUpdate(): Promise<void>;
  installAndRelaunch(): Promise<void>;
  dismissError(): void;
}

export interface UpdateManager extends UpdaterOperations {
  /**
   * Asks the host how this copy is updated and, with `check`, looks for an update once, only
   * where the program updates itself (not reported when there is none).
   */
  start(check: boolean): Promise<void>;
  getState(): UpdaterState;
  /** Calls `listener` after every change of the state; returns the way to stop. */
  subscribe(listener: () => void): () => void;
}

export interface UpdateManagerDeps {
  client: Pick<UpdateClient, 'availability' | 'checkForUpdates' | 'downloadAndInstall' | 'relaunchApp' | 'formatBytes'>;
  toasts: Toasts;
  /** Resolves after `ms`; the pause that lets "Restarting app..." be read. */
  wait?: (ms: number) => Promise<void>;
}

const RESTART_PAUSE_MS = 1500;
const FOUND_UPDATE_TOAST_MS = 5000;

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

const messageOf = (error: unknown, fallback: string) =>
  error instanceof Error && error.message ? error.message : fallback;

/**
 * The update manager: one operation at a time, each ending in a state the user can go on from,
 * with the outcome told in messages. The state lives here rather than in a component, so every
 * operation (and every message button, whenever it is pressed) sees the state of that moment.
 */
export function createUpdateManager({ client, toasts, wait = sleep }: UpdateManagerDeps): UpdateManager {
  let state = initialUpdaterState;
  const listeners = new Listeners();
  const update = (change: Partial<UpdaterState>) => {
    state = { ...state, ...change };
    listeners.notify();
  };

  async function checkForUpdates(askedByUser = false) {
    if (state.status === 'checking' || state.status === 'downloading' || state.status === 'installing') return;
    update({ status: 'checking', error: null });
    try {
      const found = await client.checkForUpdates();
      if (found) {
        update({ updateInfo: found });
        toasts.show({
          kind: 'info',
          title: 'New version availabel!',
          description: `Version ${found.version} - Click to update`,
          duration: FOUND_UPDATE_TOAST_MS,
          action: { label: 'Update', onClick: () => void downloadUpdate() },
        });
      } else if (askedByUser) {
        toasts.show({ kind: 'success', title: 'You already have the latest version!' });
      }
      update({ status: 'idle' });
    } catch (error) {
      const message = messageOf(error, 'Unknown error');
      update({ error: message, status: 'idle' });
      toasts.show({ kind: 'error', title: 'Error checking for updates', description: message });
    }
  }

  async function downloadUpdate() {
    const { updateInfo, status } = state;
    if (!updateInfo || status === 'downloading' || status === 'installing') return;
    update({ status: 'downloading', error: null, progress: noProgress });
    const loading = toasts.show({
      kind: 'loading',
      title: 'Downloading update...',
      description: 'Preparing download...',
    });
    try {
      await client.downloadAndInstall((progress) => {
        update({ progress });
        if (progress.contentLength <= 0) return;
        toasts.show(
          {
            kind: 'loading',
            title: `Downloading... ${progress.percentage}%`,
            description: `${client.formatBytes(progress.downloaded)} of ${client.formatBytes(progress.contentLength)}`,
          },
          loading,
        );
      });
    } catch (error) {
      toasts.dismiss(loading);
      const message = messageOf(error, 'Error downloading');
      update({ error: message, status: 'idle' });
      toasts.show({ kind: 'error', title: 'There was an error updating', description: message });
      return;
    }
    toasts.dismiss(loading);
    update({ status: 'ready' });
    toasts.show({
      kind: 'success',
      title: 'Update ready to install!',
      description: `Version ${updateInfo.version} succesfully downloaded!`,
      action: { label: 'Install e Restart', onClick: () => void installAndRelaunch() },
      cancel: {
        label: 'Later',
        onClick: () => void toasts.show({ kind: 'info', title: 'Update available on the Settings page' }),
      },
    });
  }

  async function installAndRelaunch() {
    if (state.status !== 'ready') {
      if (state.updateInfo && state.status === 'idle') await downloadUpdate();
      else toasts.show({ kind: 'error', title: 'No update available' });
      return;
    }
    update({ status: 'installing', error: null });
    const loading = toasts.show({ kind: 'loading', title: 'Restarting app...', description: 'Installing update...' });
    try {
      await wait(RESTART_PAUSE_MS);
      await client.relaunchApp();
    } catch (error) {
      toasts.dismiss(loading);
      const message = messageOf(error, 'Error installing');
      update({ error: message, status: 'ready' });
      toasts.show({
        kind: 'error',
        title: 'There was an error installing the update',
        description: `${message} - Try manually restarting`,
      });
    }
  }

  // Asked once: the answer holds as long as the program runs.
  let availabilityAnswer: Promise<UpdateAvailability> | null = null;
  async function start(check: boolean) {
    availabilityAnswer ??= client.availability();
    const availability = await availabilityAnswer;
    update({ availability });
    if (check && availability === 'self-updating') await checkForUpdates();
  }

  return {
    start,
    getState: () => state,
    subscribe: (listener) => listeners.add(listener),
    checkForUpdates,
    downloadUpdate,
    installAndRelaunch,
    dismissError: () => update({ error: null }),
  };
}
