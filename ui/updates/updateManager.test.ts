import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, type FakeHost } from '../test/fakeHost';
import { handleUpdater, pendingUpdate, RESTART_REFUSED, type FakeUpdaterOptions } from '../test/fakeUpdaterHost';
import { UpdateClient } from './UpdateClient';
import { createUpdateManager, type UpdateManager } from './updateManager';
import type { ToastId, ToastMessage, Toasts } from './toasts';
import type { UpdaterState } from './types';

/** The messages the manager raised, replaced and dismissed, in order. */
function recordingToasts() {
  const shown: Array<ToastMessage & { id: ToastId }> = [];
  const log: string[] = [];
  let nextId = 1;
  const toasts: Toasts = {
    show(message, replacing) {
      const id = replacing ?? nextId++;
      shown.push({ ...message, id });
      const text = `${message.kind} "${message.title}"${message.description ? ` / "${message.description}"` : ''}`;
      log.push(replacing === undefined ? text : `#${id} becomes ${text}`);
      return id;
    },
    dismiss(id) {
      log.push(`#${id} dismissed`);
    },
  };
  const find = (title: string) => {
    const message = shown.find((one) => one.title === title);
    if (!message) throw new Error(`no message "${title}"; raised: ${log.join(', ')}`);
    return message;
  };
  return { toasts, log, find };
}

let host: FakeHost;
let messages: ReturnType<typeof recordingToasts>;
let manager: UpdateManager;
let states: UpdaterState[];
let endPause: () => void;
let errorLog: ReturnType<typeof vi.spyOn>;

function start(options: FakeUpdaterOptions = {}) {
  host = installFakeHost();
  handleUpdater(host, options);
  messages = recordingToasts();
  // The pause before the restart ends when the test says so.
  const wait = () => new Promise<void>((resolve) => (endPause = resolve));
  manager = createUpdateManager({ client: new UpdateClient(), toasts: messages.toasts, wait });
  states = [];
  manager.subscribe(() => states.push(manager.getState()));
}

const status = () => manager.getState().status;

async function downloaded() {
  await manager.checkForUpdates();
  await manager.downloadUpdate();
  expect(status()).toBe('ready');
  messages.log.length = 0;
}

describe('the update manager', () => {
  beforeEach(() => {
    errorLog = vi.spyOn(console, 'error').mockImplementation(() => {});
  });
  afterEach(() => errorLog.mockRestore());

  describe('checking', () => {
    it('keeps a found update and offers it for 5 s; "Update" starts the download at once', async () => {
      start();
      await manager.checkForUpdates();
      expect(states.map((state) => state.status)).toEqual(['checking', 'checking', 'idle']);
      expect(manager.getState()).toEqual({
        status: 'idle',
        updateInfo: { version: '0.3.0', date: '2026-12-01T09:30:00Z', body: 'Calmer break dialog' },
        progress: null,
        error: null,
        availability: null,
      });
      expect(messages.log).toEqual(['info "New version availabel!" / "Version 0.3.0 - Click to update"']);
      const offer = messages.find('New version availabel!');
      expect(offer.duration).toBe(5000);
      expect(offer.action?.label).toBe('Update');

      offer.action?.onClick();
      expect(status()).toBe('downloading');
      expect(messages.log.at(-1)).toBe('loading "Downloading update..." / "Preparing download..."');
    });

    it.each([
      [false, []],
      [true, ['success "You already have the latest version!"']],
    ])('finding nothing (asked by the user: %s) keeps the update found before', async (askedByUser, raised) => {
      start({ checks: [pendingUpdate, null] });
      await manager.checkForUpdates();
      messages.log.length = 0;
      await manager.checkForUpdates(askedByUser);
      expect(manager.getState()).toMatchObject({ status: 'idle', updateInfo: { version: '0.3.0' }, error: null });
      expect(messages.log).toEqual(raised);
    });

    it.each([
      ['the host fails', true],
      ['there is no host', false],
    ])('when %s, tells the generic message and logs the cause', async (_, inHost) => {
      start();
      host.handle('plugin:updater|check', () => {
        throw new Error('Could not fetch a valid release JSON from the remote');
      });
      if (!inHost) host.remove();
      await manager.checkForUpdates(true);
      expect(manager.getState()).toEqual({
        status: 'idle',
        updateInfo: null,
        progress: null,
        error: 'Error checking for updates',
        availability: null,
      });
      expect(messages.log).toEqual(['error "Error checking for updates" / "Error checking for updates"']);
      expect(errorLog).toHaveBeenCalledWith('❌ Error checking for updates:', expect.any(Error));
      const cause = (errorLog.mock.calls[0][1] as Error).message;
      expect(cause).toMatch(inHost ? 'Could not fetch a valid release JSON' : 'host is not present');
    });

    it('starts a new check only when idle or ready', async () => {
      start({ checks: [null] });
      const release = host.holdAnswers('plugin:updater|check');
      const first = manager.checkForUpdates();
      void manager.checkForUpdates(true);
      release();
      await first;
      expect(host.callsTo('plugin:updater|check')).toHaveLength(1);
      expect(messages.log).toEqual([]);

      host.handle('plugin:updater|check', () => pendingUpdate);
      await downloaded();
      manager.dismissError();
      await manager.checkForUpdates();
      expect(host.callsTo('plugin:updater|check')).toHaveLength(4);
    });
  });

  describe('downloading', () => {
    it('reports every piece in the state and the loading message, then offers the restart', async () => {
      start();
      await manager.checkForUpdates();
      messages.log.length = 0;
      states.length = 0;
      await manager.downloadUpdate();

      expect(host.callsTo('plugin:updater|download_and_install')).toEqual([
        { rid: 7, onEvent: expect.stringMatching(/^__CHANNEL__:\d+$/) },
      ]);
      expect(states.map((state) => [state.status, state.progress?.percentage])).toEqual([
        ['downloading', 0],
        ['downloading', 0],
        ['downloading', 15],
        ['downloading', 50],
        ['downloading', 100],
        ['downloading', 100],
        ['ready', 100],
      ]);
      expect(messages.log).toEqual([
        'loading "Downloading update..." / "Preparing download..."',
        '#2 becomes loading "Downloading... 0%" / "0 Bytes of 200 Bytes"',
        '#2 becomes loading "Downloading... 15%" / "29 Bytes of 200 Bytes"',
        '#2 becomes loading "Downloading... 50%" / "100 Bytes of 200 Bytes"',
        '#2 becomes loading "Downloading... 100%" / "200 Bytes of 200 Bytes"',
        '#2 becomes loading "Downloading... 100%" / "200 Bytes of 200 Bytes"',
        '#2 dismissed',
        'success "Update ready to install!" / "Version 0.3.0 succesfully downloaded!"',
      ]);
      const ready = messages.find('Update ready to install!');
      expect(ready.duration).toBeUndefined();
      expect([ready.action?.label, ready.cancel?.label]).toEqual(['Install e Restart', 'Later']);
      ready.cancel?.onClick();
      expect(messages.log.at(-1)).toBe('info "Update available on the Settings page"');
    });

    it('without a size keeps the loading message as it was and the bar at 0 until "Finished"', async () => {
      start({
        events: [
          { event: 'Started', data: { contentLength: null } },
          { event: 'Progress', data: { chunkLength: 5242880 } },
          { event: 'Finished' },
        ],
      });
      await manager.checkForUpdates();
      messages.log.length = 0;
      states.length = 0;
      await manager.downloadUpdate();
      expect(states.map((state) => state.progress)).toEqual([
        { downloaded: 0, contentLength: 0, percentage: 0 },
        { downloaded: 0, contentLength: 0, percentage: 0 },
        { downloaded: 5242880, contentLength: 0, percentage: 0 },
        { downloaded: 5242880, contentLength: 0, percentage: 100 },
        { downloaded: 5242880, contentLength: 0, percentage: 100 },
      ]);
      expect(messages.log.slice(0, 2)).toEqual([
        'loading "Downloading update..." / "Preparing download..."',
        '#2 dismissed',
      ]);
    });

    it.each<[string, FakeUpdaterOptions, string]>([
      ['the signature fails after "Finished"', { downloadFailure: 'InvalidSignature' }, 'InvalidSignature'],
      [
        'the update is gone at the second check',
        { checks: [pendingUpdate, null] },
        'You are already using the latest version',
      ],
    ])('when %s, drops the loading message and goes back to idle', async (_, options, cause) => {
      start(options);
      await manager.checkForUpdates();
      messages.log.length = 0;
      await manager.downloadUpdate();
      expect(manager.getState()).toMatchObject({
        status: 'idle',
        updateInfo: { version: '0.3.0' },
        error: 'Error updating',
      });
      expect(messages.log[0]).toBe('loading "Downloading update..." / "Preparing download..."');
      expect(messages.log.slice(-2)).toEqual([
        '#2 dismissed',
        'error "There was an error updating" / "Error updating"',
      ]);
      expect(errorLog).toHaveBeenCalledWith('❌ Error updating:', expect.objectContaining({ message: cause }));
    });

    it('starts only with an update found and not while downloading or installing', async () => {
      start();
      await manager.downloadUpdate();
      expect(status()).toBe('idle');
      await manager.checkForUpdates();
      const release = host.holdAnswers('plugin:updater|download_and_install');
      const first = manager.downloadUpdate();
      await vi.waitFor(() => expect(host.callsTo('plugin:updater|download_and_install')).toHaveLength(1));
      await manager.downloadUpdate();
      await manager.checkForUpdates();
      release();
      await first;
      expect(host.callsTo('plugin:updater|download_and_install')).toHaveLength(1);
      expect(host.callsTo('plugin:updater|check')).toHaveLength(2);

      const install = manager.installAndRelaunch();
      await manager.downloadUpdate();
      expect(status()).toBe('installing');
      endPause();
      await install;
      expect(host.callsTo('plugin:updater|download_and_install')).toHaveLength(1);
    });
  });

  describe('installing', () => {
    it('pauses 1.5 s, then asks for the restart, which the host refuses: back to "ready" with the error', async () => {
      start();
      await downloaded();
      const install = manager.installAndRelaunch();
      expect(manager.getState()).toMatchObject({ status: 'installing', error: null });
      expect(messages.log).toEqual(['loading "Restarting app..." / "Installing update..."']);
      await Promise.resolve();
      expect(host.callsTo('plugin:process|restart')).toEqual([]);

      endPause();
      await install;
      expect(host.callsTo('plugin:process|restart')).toEqual([{}]);
      expect(manager.getState()).toMatchObject({ status: 'ready', error: 'Error restarting app' });
      expect(messages.log.slice(1)).toEqual([
        `#${messages.find('Restarting app...').id} dismissed`,
        'error "There was an error installing the update" / "Error restarting app - Try manually restarting"',
      ]);
      expect(errorLog).toHaveBeenCalledWith(
        '❌ Error restarting app:',
        expect.objectContaining({ message: RESTART_REFUSED }),
      );
    });

    it('"Install e Restart" acts on the state of the moment it is pressed', async () => {
      start();
      await downloaded();
      const press = messages.find('Update ready to install!').action!.onClick;
      press();
      expect(status()).toBe('installing');
      endPause();
      await vi.waitFor(() => expect(status()).toBe('ready'));

      messages.log.length = 0;
      const release = host.holdAnswers('plugin:updater|check');
      const check = manager.checkForUpdates();
      press();
      expect(messages.log).toEqual(['error "No update available"']);
      release();
      await check;
    });

    it.each<[string, () => Promise<void>, string]>([
      ['idle with an update found', () => manager.checkForUpdates(), 'downloading'],
      ['idle with none', async () => host.handle('plugin:updater|check', () => null), 'idle'],
    ])('when %s, it does what "Download Update" does or says there is none', async (_, before, after) => {
      start();
      await before();
      messages.log.length = 0;
      void manager.installAndRelaunch();
      expect(status()).toBe(after);
      expect(messages.log).toEqual([
        after === 'downloading'
          ? 'loading "Downloading update..." / "Preparing download..."'
          : 'error "No update available"',
      ]);
      expect(host.callsTo('plugin:process|restart')).toEqual([]);
    });
  });

  it.each([
    ['checkForUpdates', 'Unknown error', 'Error checking for updates'],
    ['downloadAndInstall', 'Error downloading', 'There was an error updating'],
    ['relaunchApp', 'Error installing', 'There was an error installing the update'],
  ] as const)('a failure of %s without a message shows "%s"', async (failing, fallback, title) => {
    const client = {
      availability: () => Promise.resolve('self-updating' as const),
      checkForUpdates: () => Promise.resolve({ version: '0.3.0', date: '', body: '' }),
      downloadAndInstall: () => Promise.resolve(),
      relaunchApp: () => Promise.resolve(),
      formatBytes: String,
      [failing]: () => Promise.reject(new Error('')),
    };
    const { toasts, find } = recordingToasts();
    const quiet = createUpdateManager({ client, toasts, wait: () => Promise.resolve() });
    await quiet.checkForUpdates();
    await quiet.downloadUpdate();
    await quiet.installAndRelaunch();
    expect(quiet.getState().error).toBe(fallback);
    expect(find(title).description?.startsWith(fallback)).toBe(true);
  });

  it.each([
    ['self-updating', true, 1],
    ['self-updating', false, 0],
    ['no-channel', true, 0],
    ['package-managed', true, 0],
  ] as const)('a %s copy started with check %s looks %i times', async (availability, check, looks) => {
    start();
    host.handle('plugin:updater|availability', () => availability);
    await Promise.all([manager.start(check), manager.start(check)]);
    expect(manager.getState().availability).toBe(availability);
    expect(host.callsTo('plugin:updater|availability')).toHaveLength(1);
    expect(host.callsTo('plugin:updater|check')).toHaveLength(looks);
  });

  it('"dismissError" clears the error only', async () => {
    start();
    host.handle('plugin:updater|check', () => Promise.reject(new Error('offline')));
    await manager.checkForUpdates();
    manager.dismissError();
    expect(manager.getState()).toEqual({
      status: 'idle',
      updateInfo: null,
      progress: null,
      error: null,
      availability: null,
    });
  });
});
