/** An update that the release endpoint offers. */
export interface UpdateInfo {
  version: string;
  /** Publication date, or the empty text when the release has none. */
  date: string;
  /** Release notes, or the empty text. */
  body: string;
}

/** How far a download has come. */
export interface DownloadProgress {
  /** Whole bytes received so far. */
  downloaded: number;
  /** Expected size in bytes; 0 while unknown. */
  contentLength: number;
  /** Whole per cent; 0 while the size is unknown, 100 once the download is complete. */
  percentage: number;
}

/**
 * How this copy gets its updates: by itself, from the system's package manager (it cannot replace
 * itself), or not at all (built without a release channel).
 */
export type UpdateAvailability = 'self-updating' | 'package-managed' | 'no-channel';

export type UpdateStatus = 'idle' | 'checking' | 'downloading' | 'ready' | 'installing';

export interface UpdaterState {
  status: UpdateStatus;
  /** The last update found; kept once found. */
  updateInfo: UpdateInfo | null;
  /** The last report of the current or last download. */
  progress: DownloadProgress | null;
  /** The message of the last failure, until dismissed or until the next operation starts. */
  error: string | null;
  /** Null until the host has said. */
  availability: UpdateAvailability | null;
}

export const initialUpdaterState: UpdaterState = {
  status: 'idle',
  updateInfo: null,
  progress: null,
  error: null,
  availability: null,
};
