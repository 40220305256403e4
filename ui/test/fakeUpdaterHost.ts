import type { FakeHost } from './fakeHost';

/** A pending update as the host's check describes it. */
export const pendingUpdate = {
  rid: 7,
  currentVersion: '0.2.0',
  version: '0.3.0',
  date: '2026-12-01T09:30:00Z',
  body: 'Calmer break dialog',
  rawJson: { version: 'v0.3.0' },
};

/** A download of 200 bytes in three pieces, size announced. */
export const fullDownload = [
  { event: 'Started', data: { contentLength: 200 } },
  { event: 'Progress', data: { chunkLength: 29 } },
  { event: 'Progress', data: { chunkLength: 71 } },
  { event: 'Progress', data: { chunkLength: 100 } },
  { event: 'Finished' },
];

export const RESTART_REFUSED = 'Command plugin:process|restart not allowed by ACL';

export interface FakeUpdaterOptions {
  /** What each check answers, in turn (the last one for every later check); a pending update by default. */
  checks?: Array<typeof pendingUpdate | null>;
  /** The events the download sends on its channel. */
  events?: unknown[];
  /** The host's failure text after the events, as when the signature does not verify. */
  downloadFailure?: string;
}

/**
 * Answers the updater's commands on `host` as the host's updater does, and refuses the restart
 * command as the host's permissions do.
 */
export function handleUpdater(
  host: FakeHost,
  { checks = [pendingUpdate], events = fullDownload, downloadFailure }: FakeUpdaterOptions = {},
): void {
  let checked = 0;
  host.handle('plugin:updater|availability', () => 'self-updating');
  host.handle('plugin:updater|check', () => checks[Math.min(checked++, checks.length - 1)]);
  host.handle('plugin:updater|download_and_install', ({ onEvent }) => {
    for (const message of events) host.sendToChannel(onEvent, message);
    if (downloadFailure) throw new Error(downloadFailure);
    return null;
  });
  host.handle('plugin:process|restart', () => {
    throw new Error(RESTART_REFUSED);
  });
}
