import type { DownloadProgress } from './types';

/** What the host sends on the download's event channel, in this order. */
export type DownloadEvent =
  | { event: 'Started'; data: { contentLength: number | null } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' };

export const noProgress: DownloadProgress = { downloaded: 0, contentLength: 0, percentage: 0 };

/**
 * Whole per cent, halves up. Multiplying before dividing keeps a true half exact: 29 of 200 is
 * 14.5 %, where 29 / 200 * 100 is 14.499999999999998 and would round down.
 */
export function percentageOf(downloaded: number, contentLength: number): number {
  return contentLength > 0 ? Math.round((downloaded * 100) / contentLength) : 0;
}

/** The progress after one event of the channel. */
export function applyDownloadEvent(progress: DownloadProgress, message: DownloadEvent): DownloadProgress {
  switch (message.event) {
    case 'Started':
      return { ...progress, contentLength: message.data.contentLength ?? 0, percentage: 0 };
    case 'Progress': {
      const downloaded = progress.downloaded + message.data.chunkLength;
      return { ...progress, downloaded, percentage: percentageOf(downloaded, progress.contentLength) };
    }
    case 'Finished':
      return { ...progress, percentage: 100 };
    default:
      // An event a newer host may send and this page does not know changes nothing.
      return progress;
  }
}
