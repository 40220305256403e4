// Updates end to end: a test build of the real executable checks a real HTTPS release server (a
// throw-away CA, verification on, reached through HTTPS_PROXY), downloads files signed by the real
// minisign, and hands over to the new version in place.
import {
  chmodSync,
  copyFileSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  readlinkSync,
  rmSync,
  truncateSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { exitWithin, run, startProcess } from '../shared/processes';
import { nextVersion, projectVersion } from '../shared/projectVersion';
import { endSession } from '../shared/sessions';
import { waitFor } from '../shared/wait';
import { DrivenApp } from './harness/app';
import { invoke } from './harness/bridge';
import { showView } from './harness/navigation';
import { updaterTestBinary, updaterTestKey } from './harness/paths';
import { createScratchHome, type ScratchHome } from './harness/scratch-home';
import type { WebDriverSession } from './harness/webdriver';
import { manifestPath, minisignSignature, PlainHttpServer, UpdateServer } from './harness/update-server';

const NOT_FOUND = 'Could not fetch a valid release JSON from the remote';
const PLATFORM = 'linux-x86_64';

type ProgressEvent = { event: 'Started' | 'Progress' | 'Finished'; data?: Record<string, number | null> };

// Calls download_and_install with a channel whose messages the page keeps, and answers the call's
// reply (or nothing, when the app ends before it answers).
const DOWNLOAD = `
  const [rid, done] = arguments;
  const channel = 7001;
  window.__progress = [];
  document.addEventListener('stillwander:message', (event) => {
    const message = JSON.parse(event.detail);
    if (message.channel === channel) window.__progress.push(message.message);
  });
  const id = 424242;
  document.addEventListener('stillwander:reply', (event) => {
    const reply = JSON.parse(event.detail);
    if (reply.id === id) window.__downloadReply = reply;
  });
  document.dispatchEvent(new CustomEvent('stillwander:invoke', {
    detail: JSON.stringify({ id, cmd: 'plugin:updater|download_and_install', args: { rid, onEvent: '__CHANNEL__:' + channel } }),
  }));
  done(null);
`;
const READ_DOWNLOAD = `arguments[arguments.length - 1]({ reply: window.__downloadReply, progress: window.__progress });`;

// Starts a bridge call without waiting for it; its reply, once there, is kept in the page under `key`.
const START_CALL = `
  const [key, cmd, args, done] = arguments;
  window.__replies = window.__replies || {};
  const id = Math.floor(Math.random() * 2 ** 31);
  document.addEventListener('stillwander:reply', (event) => {
    const reply = JSON.parse(event.detail);
    if (reply.id === id) window.__replies[key] = reply;
  });
  document.dispatchEvent(new CustomEvent('stillwander:invoke', { detail: JSON.stringify({ id, cmd, args }) }));
  done(null);
`;
const READ_REPLY = `const [key, done] = arguments; done((window.__replies || {})[key] || null);`;
const REFUSED_IN_CLEAR = (url: string) => `Updates are only fetched over https; ${url} was not fetched`;

const manifest = (version: string, platforms: Record<string, { url: string; signature: string }>) => ({
  version: `v${version}`,
  notes: 'Quieter reminders',
  pub_date: '2026-12-01T09:30:00+01:00',
  platforms,
  extra: { kept: true },
});

/** The events sent for one file: Started (with `length`), one Progress per piece, Finished. */
function expectProgressFor(events: ProgressEvent[], size: number, length: number | null): void {
  expect(events[0]).toEqual({ event: 'Started', data: { contentLength: length } });
  expect(events.at(-1)).toEqual({ event: 'Finished' });
  const pieces = events.slice(1, -1);
  expect(pieces.length).toBeGreaterThan(0);
  for (const piece of pieces) expect(piece.event).toBe('Progress');
  expect(pieces.reduce((sum, piece) => sum + (piece.data!.chunkLength as number), 0)).toBe(size);
}

describe('a build whose update endpoint is not https', () => {
  it('refuses to start, with status 101 and the reason', async () => {
    const home = createScratchHome();
    const app = startProcess(updaterTestBinary('insecure'), [], { env: home.env });
    try {
      expect(await exitWithin(app, 30_000)).toEqual({ code: 101, signal: null });
      expect(app.output()).toContain(
        'error while running the application: The configured updater endpoint must use a secure protocol like `https`.',
      );
    } finally {
      await app.end();
      home.remove();
    }
  });
});

/** Shows the settings page and waits for the update card's line `text`; no check failed meanwhile. */
async function expectUpdateCardSaying(session: WebDriverSession, text: string): Promise<void> {
  await showView(session, 'Settings');
  await waitFor(`the update card to say "${text}"`, () =>
    session.findElement(`//*[@data-slot='card-description'][normalize-space()="${text}"]`),
  );
  const page = await session.executeAsync<string>('arguments[0](document.body.innerText);');
  expect(page).not.toContain('Error checking for updates');
  expect(page).not.toContain('Check for updates');
}

describe('a build without a release channel', () => {
  it('looks for no update and says on the update card that updates are not set up', async () => {
    const home = createScratchHome();
    home.completeOnboarding();
    const app = await DrivenApp.start(home);
    try {
      expect(await invoke(app.session, 'plugin:updater|availability')).toEqual({ ok: true, value: 'no-channel' });
      await expectUpdateCardSaying(app.session, 'Updates are not set up for this build.');
      expect(await invoke(app.session, 'plugin:updater|check')).toEqual({
        ok: false,
        error: 'Updates are not set up for this build.',
      });
    } finally {
      await app.close();
      home.remove();
    }
  });
});

describe('updates from a release server', () => {
  let server: UpdateServer;
  let work: string;
  let home: ScratchHome;
  let app: DrivenApp | undefined;
  let folder: string;
  let executable: string;
  let signedNext: { file: string; signature: string };
  const extraSessions: number[] = [];
  let unmount: string | undefined;

  beforeAll(async () => {
    server = await UpdateServer.start();
    work = mkdtempSync(join(tmpdir(), 'stillwander-updates-'));
    const file = join(work, 'stillwander-next');
    copyFileSync(updaterTestBinary('next'), file);
    signedNext = { file, signature: await minisignSignature(file, updaterTestKey, nextVersion) };
  }, 120_000);
  afterAll(async () => {
    await server?.close();
    rmSync(work, { recursive: true, force: true });
  });

  beforeEach(() => {
    server.reset();
    home = createScratchHome();
    home.completeOnboarding();
    Object.assign(home.env, server.env());
    // A scratch install of the current version, in a folder of its own.
    folder = mkdtempSync(join(tmpdir(), 'stillwander-install-'));
    executable = join(folder, 'stillwander');
    copyFileSync(updaterTestBinary('current'), executable);
    chmodSync(executable, 0o755);
  });
  afterEach(async ({ task }) => {
    if (task.result?.state === 'fail' && app) console.error(`--- app output ---\n${app.output()}`);
    await app?.close();
    app = undefined;
    await Promise.all(extraSessions.splice(0).map((session) => endSession(session)));
    if (unmount) await run('umount', [unmount]);
    unmount = undefined;
    chmodSync(folder, 0o755);
    rmSync(folder, { recursive: true, force: true });
    home.remove();
  });

  const start = async (binary = executable, args: string[] = []) => {
    app = await DrivenApp.start(home, args, binary);
    return app;
  };
  const check = async () => invoke((app ?? (await start())).session, 'plugin:updater|check');
  const publishNext = (platforms: Record<string, { url: string; signature: string }> | undefined = undefined) =>
    server.serveJson(
      manifestPath,
      manifest(
        nextVersion,
        platforms ?? { [PLATFORM]: { url: server.url('/files/next'), signature: signedNext.signature } },
      ),
    );
  const downloadAndInstall = async (rid: number) => {
    await app!.session.executeAsync(DOWNLOAD, [rid]);
  };
  const downloadState = () =>
    app!.session.executeAsync<{ reply?: { ok: boolean; error?: string }; progress: ProgressEvent[] }>(READ_DOWNLOAD);
  /** Finds the published update, downloads it and answers how its install failed. */
  const installFailure = async () => {
    const found = await check();
    expect(found.ok).toBe(true);
    await downloadAndInstall((found as { value: { rid: number } }).value.rid);
    return downloadFailure();
  };
  const makeFolderReadOnly = async () => {
    if (process.getuid?.() === 0) {
      // Permissions do not stop root: a read-only mount does.
      await run('mount', ['--bind', '-o', 'ro', folder, folder]);
      unmount = folder;
    } else {
      chmodSync(folder, 0o555);
    }
  };
  const expectProgramUnchanged = () => {
    expect(readdirSync(folder)).toEqual(['stillwander']);
    expect(readFileSync(executable).equals(readFileSync(updaterTestBinary('current')))).toBe(true);
  };
  const downloadFailure = (within = 30_000) =>
    waitFor(
      'download_and_install to answer',
      async () => {
        const state = await downloadState();
        return state.reply ? { error: state.reply.error, ok: state.reply.ok, progress: state.progress } : undefined;
      },
      within,
    );

  it('finds a newer release and answers its metadata exactly, with the test host named by the build', async () => {
    const published = manifest(nextVersion, {
      [PLATFORM]: { url: server.url('/files/next'), signature: signedNext.signature },
      'windows-x86_64': { url: server.url('/files/other.exe'), signature: 'c2ln' },
    });
    server.serveJson(manifestPath, published);
    const answer = await check();
    expect(answer.ok).toBe(true);
    const metadata = (answer as { value: Record<string, unknown> }).value;
    expect(metadata).toEqual({
      rid: expect.any(Number),
      currentVersion: projectVersion,
      version: nextVersion,
      date: '2026-12-01T09:30:00+01:00',
      body: 'Quieter reminders',
      rawJson: published,
    });
    const request = server.requests.find(({ path }) => path === manifestPath)!;
    expect(request.headers['user-agent']).toBe(`stillwander-updater/${projectVersion}`);
    expect(request.headers.accept).toBe('application/json');
  });

  it.each([
    [
      '204 No Content',
      (publish: UpdateServer) => publish.route(manifestPath, (_q, r) => r.writeHead(204).end()),
      { ok: true, value: null },
    ],
    ['404 Not Found', () => undefined, { ok: false, error: NOT_FOUND }],
    [
      'a redirect to a 204',
      (publish: UpdateServer) => {
        publish.route(manifestPath, (_q, r) => r.writeHead(302, { Location: '/moved/latest.json' }).end());
        publish.route('/moved/latest.json', (_q, r) => r.writeHead(204).end());
      },
      { ok: true, value: null },
    ],
    [
      'the same version',
      (publish: UpdateServer) => publish.serveJson(manifestPath, manifest(projectVersion, {})),
      { ok: true, value: null },
    ],
    [
      'a newer release without our platform',
      (publish: UpdateServer) =>
        publish.serveJson(
          manifestPath,
          manifest(nextVersion, { 'windows-x86_64': { url: 'https://x.test/a', signature: 'c2ln' } }),
        ),
      { ok: false, error: `the platform \`${PLATFORM}\` was not found on the response \`platforms\` object` },
    ],
  ])('answers %s as the release protocol says', async (_name, publish, expected) => {
    publish(server);
    expect(await check()).toEqual(expected);
  });

  it('fetches nothing in clear: a redirect to http, an update file at an http address or redirected there', async () => {
    const plain = await PlainHttpServer.start();
    try {
      server.route(manifestPath, (_q, r) => r.writeHead(302, { Location: plain.url('/latest.json') }).end());
      expect(await check()).toEqual({ ok: false, error: REFUSED_IN_CLEAR(plain.url('/latest.json')) });

      server.route('/files/moved', (_q, r) => r.writeHead(302, { Location: plain.url('/files/next') }).end());
      for (const [url, refused] of [
        [plain.url('/files/next'), plain.url('/files/next')],
        [server.url('/files/moved'), plain.url('/files/next')],
      ]) {
        publishNext({ [PLATFORM]: { url, signature: signedNext.signature } });
        const { ok, error, progress } = await installFailure();
        expect({ ok, error, progress }).toEqual({ ok: false, error: REFUSED_IN_CLEAR(refused), progress: [] });
      }
      expect(plain.requests).toEqual([]);
      expectProgramUnchanged();
    } finally {
      await plain.close();
    }
  });

  it('refuses a genuinely signed older release that a manifest announces as newer, changing nothing', async () => {
    const older = join(work, 'stillwander-older');
    copyFileSync(updaterTestBinary('current'), older);
    const signature = await minisignSignature(older, updaterTestKey, projectVersion);
    server.serveFile('/files/older', readFileSync(older));
    server.serveJson(manifestPath, manifest('9.9.9', { [PLATFORM]: { url: server.url('/files/older'), signature } }));
    const { ok, error, progress } = await installFailure();
    expect({ ok, error }).toEqual({
      ok: false,
      error: `The update was refused: its signature is for version ${projectVersion}, not for the version 9.9.9 that the release JSON announces`,
    });
    expect(progress.at(-1)).toEqual({ event: 'Finished' });
    expectProgramUnchanged();
  });

  it('removes at start what an install killed halfway left beside the program', async () => {
    // Large enough that writing and flushing it takes a while; still an ELF file, signed whole.
    const large = join(work, 'stillwander-large');
    copyFileSync(signedNext.file, large);
    truncateSync(large, 256 * 1024 * 1024);
    const signature = await minisignSignature(large, updaterTestKey, nextVersion);
    server.serveFile('/files/large', readFileSync(large));
    publishNext({ [PLATFORM]: { url: server.url('/files/large'), signature } });
    const found = await check();
    await downloadAndInstall((found as { value: { rid: number } }).value.rid);
    const leftover = await waitFor(
      'the new program to be written beside the old one',
      async () => readdirSync(folder).find((name) => /^stillwander\.[A-Za-z0-9]{6}\.tmp$/.test(name)),
      60_000,
      5,
    );
    process.kill(app!.pid(), 'SIGKILL');
    await app!.close();
    expect(readdirSync(folder)).toContain(leftover);

    await start();
    expect(await invoke(app!.session, 'plugin:app|version')).toEqual({ ok: true, value: projectVersion });
    expect(readdirSync(folder)).toEqual(['stillwander']);
    expect(readFileSync(executable).equals(readFileSync(updaterTestBinary('current')))).toBe(true);
  });

  it('answers a check while another check and a download wait on servers that stopped sending, and ends at once', async () => {
    const file = readFileSync(signedNext.file);
    server.route('/files/stalled', (_request, response) => {
      response.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': file.length });
      response.write(file.subarray(0, 64 * 1024)); // and never the rest
    });
    const published = manifest(nextVersion, {
      [PLATFORM]: { url: server.url('/files/stalled'), signature: signedNext.signature },
    });
    // A check that asks for a trickle gets the first byte of the manifest, and never the rest.
    server.route(manifestPath, (request, response) => {
      response.writeHead(200, { 'Content-Type': 'application/json' });
      if (request.headers['x-test'] === 'trickle') response.write('{');
      else response.end(JSON.stringify(published));
    });
    const found = await check();
    await downloadAndInstall((found as { value: { rid: number } }).value.rid);
    await waitFor('the first piece of the download', async () =>
      (await downloadState()).progress.some(({ event }) => event === 'Progress') ? true : undefined,
    );
    await app!.session.executeAsync(START_CALL, [
      'stalled',
      'plugin:updater|check',
      { headers: { 'X-Test': 'trickle' } },
    ]);
    await waitFor('the stalled check to reach the server', async () =>
      server.requests.some(({ headers }) => headers['x-test'] === 'trickle') ? true : undefined,
    );

    expect(await check()).toMatchObject({ ok: true, value: { version: nextVersion } });
    // The caller's own limit ends a check that trickles (the program's own limits are longer).
    const limited = await invoke(app!.session, 'plugin:updater|check', {
      headers: { 'X-Test': 'trickle' },
      timeout: 1000,
    });
    expect(limited).toMatchObject({ ok: false, error: expect.stringMatching(/timed out/i) });
    expect(await app!.session.executeAsync(READ_REPLY, ['stalled'])).toBeNull();
    expect((await downloadState()).reply ?? null).toBeNull();

    process.kill(app!.pid(), 'SIGTERM');
    expect(await app!.exitStatus(10_000)).toBe(0);
    expect(readdirSync(folder)).toEqual(['stillwander']);
  });

  it('gives up a download that trickles 2 bytes a second once 30 s have brought less than 32 KiB', async () => {
    server.serveTrickle('/files/trickle', readFileSync(signedNext.file), 2);
    publishNext({ [PLATFORM]: { url: server.url('/files/trickle'), signature: signedNext.signature } });
    const found = await check();
    expect(found.ok).toBe(true);
    await downloadAndInstall((found as { value: { rid: number } }).value.rid);
    // Within the floor's window and a little: the rule's timing itself is in the unit tests.
    const { ok, error, progress } = await downloadFailure(45_000);
    expect({ ok, error }).toEqual({
      ok: false,
      error: 'The transfer was given up: less than 32 KiB arrived in 30 s',
    });
    expect(progress[0]).toMatchObject({
      event: 'Started',
      data: { contentLength: readFileSync(signedNext.file).length },
    });
    expect(progress.some(({ event }) => event === 'Finished')).toBe(false);
    expectProgramUnchanged();
  });

  it('trusts only the certificates it is told to: the test CA is no system authority', async () => {
    publishNext();
    delete home.env.SSL_CERT_FILE;
    const answer = await check();
    expect(answer.ok).toBe(false);
    expect((answer as { error: string }).error).toMatch(/certificate/i);
    expect(server.requests).toEqual([]);
  });

  it('refuses a file signed by another key after receiving it whole (no length given), and writes nothing', async () => {
    const other = join(work, 'other');
    await run('minisign', ['-G', '-W', '-f', '-p', `${other}.pub`, '-s', `${other}.sec`]);
    const file = join(work, 'stillwander-other');
    copyFileSync(signedNext.file, file);
    const signature = await minisignSignature(file, `${other}.sec`, nextVersion);
    server.serveFile('/files/other', readFileSync(file), { pieces: 4 });
    publishNext({ [PLATFORM]: { url: server.url('/files/other'), signature } });
    const { ok, error, progress } = await installFailure();
    expect({ ok, error }).toEqual({
      ok: false,
      error: 'The signature was created with a different key than the one provided',
    });
    expectProgressFor(progress, readFileSync(file).length, null);
    expectProgramUnchanged();
    const download = server.requests.find(({ path }) => path === '/files/other')!;
    expect(download.headers.accept).toBe('application/octet-stream');
  });

  it('replaces the program with the new version and starts it with the same arguments', async () => {
    server.serveFile('/files/next', readFileSync(signedNext.file));
    publishNext();
    await start(executable, ['--flag1', '--flag2']);
    const oldPid = app!.pid();
    const found = await check();
    await downloadAndInstall((found as { value: { rid: number } }).value.rid);
    expect(await app!.exitStatus(30_000)).toBe(0);

    // The new instance runs from the same path, in a session of its own.
    const relaunched = await waitFor('the new version to start', async () =>
      readdirSync('/proc').find((pid) => {
        try {
          return /^\d+$/.test(pid) && Number(pid) !== oldPid && readlinkSync(`/proc/${pid}/exe`) === executable;
        } catch {
          return false;
        }
      }),
    );
    extraSessions.push(Number(relaunched));
    expect(readFileSync(`/proc/${relaunched}/cmdline`, 'utf8').split('\0').slice(0, -1)).toEqual([
      executable,
      '--flag1',
      '--flag2',
    ]);
    expect(readFileSync(executable).equals(readFileSync(signedNext.file))).toBe(true);
    expect(readdirSync(folder)).toEqual(['stillwander']);
    await endSession(Number(relaunched));
    await app!.close();

    // The program at that path is the new version.
    await start(executable);
    expect(await invoke(app!.session, 'plugin:app|version')).toEqual({ ok: true, value: nextVersion });
  });

  it('fails clearly, changing nothing, when the folder stops being writable while the program runs', async () => {
    server.serveFile('/files/next', readFileSync(signedNext.file));
    publishNext();
    await start();
    await makeFolderReadOnly();
    const { ok, error, progress } = await installFailure();
    expect(ok).toBe(false);
    expect(error).toBe(
      `Stillwander cannot update itself: it is installed in ${folder}, a folder this user cannot write to ` +
        '(a system-wide install is updated by its package manager). Nothing was changed.',
    );
    expectProgressFor(progress, readFileSync(signedNext.file).length, readFileSync(signedNext.file).length);
    expectProgramUnchanged();
  });

  it('leaves a copy installed where it cannot write to the package manager: no check, and the card says so', async () => {
    server.serveFile('/files/next', readFileSync(signedNext.file));
    publishNext();
    await makeFolderReadOnly();
    const { session } = await start();
    expect(await invoke(session, 'plugin:updater|availability')).toEqual({ ok: true, value: 'package-managed' });
    await expectUpdateCardSaying(session, "Stillwander is updated by your system's package manager.");
    expect(await check()).toEqual({ ok: false, error: "Stillwander is updated by your system's package manager." });
    expect(server.requests).toEqual([]);
    expectProgramUnchanged();
  });

  it("sends the caller's headers, refuses wrong arguments, and forgets a pending update once closed", async () => {
    publishNext();
    await start();
    const found = await invoke(app!.session, 'plugin:updater|check', {
      headers: { 'X-Channel': 'beta' },
      timeout: 20_000,
    });
    expect(found.ok).toBe(true);
    // The page may make checks of its own; this one is told by its header.
    expect(server.requests.filter(({ headers }) => headers['x-channel'] === 'beta')).toHaveLength(1);

    const rid = (found as { value: { rid: number } }).value.rid;
    const unknown = rid + 1000;
    const wrong: [string, object, string][] = [
      ['check', { headers: ['X-Channel', 'beta'] }, 'argument `headers` must be an object of header names and texts'],
      ['check', { headers: { 'X-Channel': 1 } }, 'argument `headers` must be an object of header names and texts'],
      ['check', { timeout: 'soon' }, 'argument `timeout` must be an integer'],
      ['check', { proxy: 8080 }, 'argument `proxy` must be a string'],
      [
        'download_and_install',
        { rid: unknown, onEvent: '__CHANNEL__:1' },
        `argument \`rid\` names no pending update (${unknown})`,
      ],
    ];
    for (const [command, args, problem] of wrong)
      expect(await invoke(app!.session, `plugin:updater|${command}`, args)).toEqual({
        ok: false,
        error: `Command plugin:updater|${command}: ${problem}`,
      });

    expect(await invoke(app!.session, 'plugin:resources|close', { rid })).toEqual({ ok: true, value: null });
    expect(
      await invoke(app!.session, 'plugin:updater|download_and_install', { rid, onEvent: '__CHANNEL__:1' }),
    ).toEqual({
      ok: false,
      error: `Command plugin:updater|download_and_install: argument \`rid\` names no pending update (${rid})`,
    });
  });
});
