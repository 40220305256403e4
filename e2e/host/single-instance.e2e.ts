// One instance per user: later starts of the real executable hand their working folder and
// arguments to the running one and end with 0, without a window; many starts at once leave one
// instance; a crashed first instance is taken over; a client that misbehaves on the socket
// blocks nobody.
import { mkdirSync, realpathSync, statSync } from 'node:fs';
import { connect, type Socket } from 'node:net';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { exitWithin, run, startProcess, type RunningProcess } from '../shared/processes';
import { waitFor } from '../shared/wait';
import { startApp } from './harness/app';
import { appBinary, sendCloseRequest } from './harness/paths';
import { createScratchHome, type ScratchHome } from './harness/scratch-home';
import { TrayWatcher } from './harness/tray-watcher';
import { findWindow, windowInfo } from './harness/x11';

const diagnosticLine = (args: string[], cwd: string) =>
  `Stillwander, [${args.map((arg) => JSON.stringify(arg)).join(', ')}], ${cwd}\n`;
const diagnosticLines = (app: RunningProcess) => app.stdout().match(/^Stillwander, .*$/gm) ?? [];

describe('one instance per user', () => {
  let home: ScratchHome;
  let started: RunningProcess[] = [];
  let watcher: TrayWatcher | undefined;
  let sockets: Socket[] = [];

  beforeEach(() => {
    home = createScratchHome();
    home.completeOnboarding();
  });
  afterEach(async ({ task }) => {
    if (task.result?.state === 'fail')
      for (const app of started) console.error(`--- output of ${app.pid} ---\n${app.output()}`);
    for (const socket of sockets) socket.destroy();
    await Promise.all(started.map((app) => app.end()));
    await watcher?.end();
    started = [];
    sockets = [];
    watcher = undefined;
    home.remove();
  });

  const start = (args: string[] = [], cwd?: string) => {
    const app = startProcess(appBinary, args, { env: home.env, cwd });
    started.push(app);
    return app;
  };
  const guardFolder = () => join(home.env.XDG_RUNTIME_DIR!, 'com.stillwander.app');

  /**
   * Starts a later instance and expects it to hand over and end with 0 within a second. It gets
   * no display: a start that tried to open a window would fail for want of one.
   */
  const startSecond = async (args: string[], cwd: string) => {
    const { DISPLAY: _display, XAUTHORITY: _xauthority, ...withoutDisplay } = home.env;
    const second = startProcess(appBinary, args, { env: withoutDisplay, cwd });
    started.push(second);
    expect(await exitWithin(second, 1_000)).toEqual({ code: 0, signal: null });
  };

  it('hands a second start over to the first, which stays hidden in the tray', async () => {
    watcher = await TrayWatcher.start(home.env);
    const first = start();
    const window = await findWindow(home.env, 'Stillwander');
    await watcher.waitUntil('the first menu', (shown) => shown.items > 0);
    await run(sendCloseRequest, [window.id], home.env);
    await waitFor('the window to be hidden', async () =>
      (await windowInfo(home.env, window.id)).viewable ? undefined : true,
    );

    const elsewhere = join(home.root, 'another folder');
    mkdirSync(elsewhere);
    await startSecond(['--flag1', '--flag2'], elsewhere);

    // The second start ended only once the first had handled its hand-off.
    expect(diagnosticLines(first)).toEqual([
      diagnosticLine([appBinary, '--flag1', '--flag2'], realpathSync(elsewhere)).trimEnd(),
    ]);
    expect(first.status()).toBeUndefined();
    expect((await windowInfo(home.env, window.id)).viewable).toBe(false);

    // The lock and the socket live in a folder that only the user can enter.
    expect(statSync(guardFolder()).mode & 0o777).toBe(0o700);
  });

  it('leaves exactly one instance after 20 simultaneous starts', async () => {
    const apps = Array.from({ length: 20 }, () => start());
    // Each later start ends once the one that holds the guard has taken its hand-off, which it
    // does when its event loop runs: on a busy machine, some seconds after it was started.
    await waitFor(
      'all but one start to end',
      async () => (apps.filter((app) => app.status() === undefined).length === 1 ? true : undefined),
      60_000,
    );
    const [survivor] = apps.filter((app) => app.status() === undefined);
    const ended = apps.filter((app) => app !== survivor);
    expect(ended.map((app) => app.status())).toEqual(ended.map(() => ({ code: 0, signal: null })));
    expect(diagnosticLines(survivor)).toHaveLength(19);
    await findWindow(home.env, 'Stillwander'); // exactly one
  });

  it('lets the next start take over from a first instance that was killed', async () => {
    const first = startApp(home);
    started.push(first);
    await findWindow(home.env, 'Stillwander');
    process.kill(first.pid, 'SIGKILL');
    await first.exited;

    // Its lock went with it; the socket it left behind is replaced.
    const next = start();
    await findWindow(home.env, 'Stillwander');
    await startSecond([], home.root);
    expect(diagnosticLines(next)).toEqual([diagnosticLine([appBinary], realpathSync(home.root)).trimEnd()]);
  });

  it('is not held up by a client that says nothing, nor by one that sends too much', async () => {
    const first = start();
    await findWindow(home.env, 'Stillwander');
    const socketPath = join(guardFolder(), 'com.stillwander.app-siw');
    const open = (): Promise<Socket> =>
      new Promise((resolve, reject) => {
        const socket = connect(socketPath, () => resolve(socket)).on('error', reject);
        sockets.push(socket);
      });

    await open(); // connects and never writes
    const greedy = await open();
    const answer = new Promise<Buffer>((resolve) => {
      const received: Buffer[] = [];
      greedy.on('data', (chunk) => received.push(chunk)).on('close', () => resolve(Buffer.concat(received)));
    });
    const header = Buffer.alloc(12);
    header.writeBigUInt64LE(1542n, 0);
    header.writeUInt32LE(1 << 20, 8); // 1 MiB of data announced
    greedy.write(header);
    // Refused (answer 0) and closed at once, without waiting for the data.
    expect(await answer).toEqual(Buffer.alloc(8));

    await startSecond(['--after'], home.root);
    expect(diagnosticLines(first)).toEqual([diagnosticLine([appBinary, '--after'], realpathSync(home.root)).trimEnd()]);
  });
});
