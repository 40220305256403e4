import { Channel, invoke } from '../bridge';
import { applyDownloadEvent, noProgress, type DownloadEvent } from './downloadProgress';
import { formatBytes } from './formatBytes';
import type { DownloadProgress, UpdateAvailability, UpdateInfo } from './types';

/** A pending update as the host describes it; `rid` is its handle for the download. */
interface UpdateMetadata {
  rid: number;
  currentVersion: string;
  version: string;
  date: string | null;
  body: string | null;
}

export const AVAILABILITY_COMMAND = 'plugin:updater|availability';
export const CHECK_COMMAND = 'plugin:updater|check';
export const DOWNLOAD_AND_INSTALL_COMMAND = 'plugin:updater|download_and_install';
export const RESTART_COMMAND = 'plugin:process|restart';

/**
 * The host's updater as the UI uses it. Failures are logged with the host's own text and passed
 * on with a generic message, which is all the user sees.
 */
export class UpdateClient {
  /**
   * How this copy is updated. Without a host that can tell (a plain browser), it is taken to
   * update itself, so that its checks are made and fail as they always have there.
   */
  async availability(): Promise<UpdateAvailability> {
    const known: readonly UpdateAvailability[] = ['self-updating', 'package-managed', 'no-channel'];
    try {
      const answer = await invoke<unknown>(AVAILABILITY_COMMAND);
      return known.find((kind) => kind === answer) ?? 'self-updating';
    } catch {
      return 'self-updating';
    }
  }

  async checkForUpdates(): Promise<UpdateInfo | null> {
    try {
      const update = await invoke<UpdateMetadata | null>(CHECK_COMMAND);
      if (!update) return null;
      return { version: update.version, date: update.date ?? '', body: update.body ?? '' };
    } catch (error) {
      console.error('❌ Error checking for updates:', error);
      throw new Error('Error checking for updates', { cause: error });
    }
  }

  /**
   * Downloads, verifies and installs the update that a fresh check finds (the handle of an
   * earlier check may be gone), reporting the progress after each event of the download.
   */
  async downloadAndInstall(onProgress: (progress: DownloadProgress) => void): Promise<void> {
    try {
      const update = await invoke<UpdateMetadata | null>(CHECK_COMMAND);
      if (!update) throw new Error('You are already using the latest version');
      let progress = noProgress;
      const onEvent = new Channel<DownloadEvent>((message) => {
        progress = applyDownloadEvent(progress, message);
        onProgress(progress);
      });
      await invoke(DOWNLOAD_AND_INSTALL_COMMAND, { rid: update.rid, onEvent });
    } catch (error) {
      console.error('❌ Error updating:', error);
      throw new Error('Error updating', { cause: error });
    }
  }

  /** Asks the host to start the program again. */
  async relaunchApp(): Promise<void> {
    try {
      await invoke(RESTART_COMMAND);
    } catch (error) {
      console.error('❌ Error restarting app:', error);
      throw new Error('Error restarting app', { cause: error });
    }
  }

  formatBytes(bytes: number): string {
    return formatBytes(bytes);
  }
}

/** The one client of the whole UI. */
export const updateClient = new UpdateClient();
