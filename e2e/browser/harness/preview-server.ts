// Global set-up of the browser tests: the browser build in dist/ served by `vite preview` on a
// free loopback port for the whole run, stopped afterwards. The caller builds first
// (`npm run build`); serving an old or missing build would test the wrong thing, so a missing one
// stops the run.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import type { TestProject } from 'vitest/node';
import { freePort } from '../../shared/freePort';

declare module 'vitest' {
  export interface ProvidedContext {
    baseUrl: string;
  }
}

const repo = fileURLToPath(new URL('../../..', import.meta.url));


async function waitUntilServing(url: string, exited: () => string | undefined, timeoutMs: number): Promise<void> {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const ended = exited();
    if (ended) throw new Error(`vite preview ended before serving ${url}: ${ended}`);
    try {
      if ((await fetch(url)).ok) return;
    } catch {
      // not listening yet
    }
    if (Date.now() > deadline) throw new Error(`vite preview did not serve ${url} within ${timeoutMs} ms`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

export default async function setup(project: TestProject): Promise<() => Promise<void>> {
  if (!existsSync(`${repo}/dist/index.html`)) throw new Error('dist/index.html is missing: run `npm run build` first');

  const port = await freePort();
  const baseUrl = `http://127.0.0.1:${port}`;
  // Its own process group, so that stopping it also stops the node process that npx starts.
  // Vite allows one preview per project unless told otherwise; on a port of its own this one
  // disturbs nobody, so a run beside `./run --browser` (or another run) still works.
  const args = ['vite', 'preview', '--host', '127.0.0.1', '--port', String(port), '--strictPort', '--bypass-lock'];
  const server = spawn('npx', args, {
    cwd: repo,
    detached: true,
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  let ended: string | undefined;
  server.stdout!.on('data', (chunk: Buffer) => (output += chunk.toString()));
  server.stderr!.on('data', (chunk: Buffer) => (output += chunk.toString()));
  const exited = new Promise<void>((resolve) => server.on('exit', (code, signal) => {
    ended = `status ${code ?? signal}\n${output}`;
    resolve();
  }));

  const stop = async () => {
    if (ended === undefined) {
      process.kill(-server.pid!, 'SIGTERM');
      await exited;
    }
  };
  try {
    await waitUntilServing(`${baseUrl}/`, () => ended, 30_000);
  } catch (error) {
    await stop();
    throw error;
  }
  project.provide('baseUrl', baseUrl);
  return stop;
}
