// Global set-up of the browser tests: the browser build in dist/ served by `vite preview` on a
// free loopback port for the whole run, stopped afterwards. The caller builds first
// (`npm run build`); serving an old or missing build would test the wrong thing, so a missing one
// stops the run.
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import type { TestProject } from 'vitest/node';
import { freePort } from '../../shared/freePort';
import { startProcess, waitWhileRunning } from '../../shared/processes';

declare module 'vitest' {
  export interface ProvidedContext {
    baseUrl: string;
  }
}

const repo = fileURLToPath(new URL('../../..', import.meta.url));

export default async function setup(project: TestProject): Promise<() => Promise<void>> {
  if (!existsSync(`${repo}/dist/index.html`)) throw new Error('dist/index.html is missing: run `npm run build` first');

  const port = await freePort();
  const baseUrl = `http://127.0.0.1:${port}`;
  // Vite allows one preview per project unless told otherwise; on a port of its own this one
  // disturbs nobody, so a run beside `./run --browser` (or another run) still works. Ending the
  // server ends the node process that npx starts too: both are in the server's session.
  const args = ['vite', 'preview', '--host', '127.0.0.1', '--port', String(port), '--strictPort', '--bypass-lock'];
  const server = startProcess('npx', args, { cwd: repo });
  try {
    await waitWhileRunning(
      server,
      `vite preview to serve ${baseUrl}/`,
      async () => ((await fetch(`${baseUrl}/`)).ok ? true : undefined),
      30_000,
    );
  } catch (error) {
    await server.end();
    throw error;
  }
  project.provide('baseUrl', baseUrl);
  return () => server.end();
}
