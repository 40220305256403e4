// What the CPU benchmarks share: waiting, short commands, the programs' X windows, and the floor
// program.
import { spawn } from 'node:child_process';
import { join } from 'node:path';
import { processesIn, sleep } from './processes.mjs';

const repo = new URL('../..', import.meta.url).pathname;

export async function waitFor(what, probe, timeoutMs = 30_000) {
  for (const deadline = Date.now() + timeoutMs; Date.now() < deadline; await sleep(100)) {
    const value = await probe().catch(() => undefined);
    if (value !== undefined) return value;
  }
  throw new Error(`timed out waiting for ${what}`);
}

export function run(command, args, env = process.env) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { env, stdio: ['ignore', 'pipe', 'ignore'] });
    let output = '';
    child.stdout.on('data', (chunk) => (output += chunk));
    child.on('error', reject);
    child.on('exit', (code) => (code === 0 ? resolve(output.trim()) : reject(new Error(`${command} ${args.join(' ')}: status ${code}`))));
  });
}

/** The X window of the viewable top-level window named exactly `title`. */
export const findWindow = (title) => waitFor(`a window named "${title}"`, async () => (await run('xdotool', ['search', '--onlyvisible', '--name', `^${title}$`])).split('\n')[0] || undefined);

/**
 * The bare WebKitGTK window (bench/floor/floor.c) in `home`, with its static page or with the
 * page file `page`.
 */
export function startFloor(home, page) {
  const child = spawn(join(repo, 'build/bench/floor'), page ? [page] : [], { env: home.env, stdio: 'ignore' });
  return { title: 'Stillwander floor', own: () => [], stop: async () => child.kill('SIGTERM') };
}

/** Stops `program` and waits until no process of `home` runs any more. */
export async function stopAndWait(home, program) {
  await program.stop();
  await waitFor('the processes of the run to end', async () => (processesIn(home).length === 0 ? true : undefined), 15_000).catch(() => {
    for (const pid of processesIn(home)) process.kill(pid, 'SIGKILL');
  });
}
