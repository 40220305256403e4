// A stress loop for the updater's threads against the page's bridge traffic, run on the host built
// with AddressSanitizer and UndefinedBehaviorSanitizer (scripts/stress.sh). Each round: the page's
// own check at start hangs on a server that trickles, two more checks follow, the page makes a
// bridge call every 0.2 s, then the server lets the slow answers go; every check must settle and
// the app must end cleanly, with no report from a sanitizer or from the web engine's allocator.
import { expect, it } from 'vitest';
import { nextVersion, projectVersion } from '../shared/projectVersion';
import { sleep, waitFor } from '../shared/wait';
import { DrivenApp } from '../host/harness/app';
import { invoke } from '../host/harness/bridge';
import { asanUpdaterTestBinary } from '../host/harness/paths';
import { createScratchHome } from '../host/harness/scratch-home';
import { manifestPath, UpdateServer } from '../host/harness/update-server';
import type { ServerResponse } from 'node:http';

const seconds = Number(process.env.STILLWANDER_STRESS_SECONDS ?? 60);
// Another build to stress instead, e.g. the release build, whose allocator is the web engine's own.
const binary = process.env.STILLWANDER_STRESS_BINARY ?? asanUpdaterTestBinary;
const REPORTS = /ERROR: AddressSanitizer|runtime error:|pas panic|LeakSanitizer|SUMMARY: /;

const START_CHECK = `
  const [key, done] = arguments;
  window.__checks = window.__checks || {};
  const id = Math.floor(Math.random() * 2 ** 31);
  document.addEventListener('stillwander:reply', (event) => {
    const reply = JSON.parse(event.detail);
    if (reply.id === id) window.__checks[key] = reply;
  });
  document.dispatchEvent(new CustomEvent('stillwander:invoke', { detail: JSON.stringify({ id, cmd: 'plugin:updater|check', args: {} }) }));
  done(null);
`;
const SETTLED_CHECKS = 'arguments[0](Object.keys(window.__checks || {}).length);';

const release = { version: nextVersion, platforms: { 'linux-x86_64': { url: 'https://x.test/f', signature: 'c2ln' } } };

async function round(server: UpdateServer): Promise<void> {
  // Every manifest request of the round trickles one byte, until the round lets them all go.
  const held: ServerResponse[] = [];
  server.route(manifestPath, (_request, response) => {
    response.writeHead(200, { 'Content-Type': 'application/json' });
    response.write(' ');
    held.push(response);
  });
  const home = createScratchHome();
  home.completeOnboarding();
  Object.assign(home.env, server.env(), { ASAN_OPTIONS: 'detect_leaks=0:abort_on_error=1' });
  const app = await DrivenApp.start(home, [], binary);
  try {
    await waitFor('the check at start to reach the server', async () => (held.length >= 1 ? true : undefined), 60_000);
    await app.session.executeAsync(START_CHECK, ['second']);
    await app.session.executeAsync(START_CHECK, ['third']);
    await waitFor('every check to reach the server', async () => (held.length >= 3 ? true : undefined), 60_000);
    for (let call = 0; call < 10; ++call) {
      expect(await invoke(app.session, 'plugin:app|version')).toEqual({ ok: true, value: projectVersion });
      await sleep(200);
    }
    for (const response of held.splice(0)) response.end(JSON.stringify(release));
    await waitFor('both checks to settle', async () => {
      const settled = await app.session.executeAsync<number>(SETTLED_CHECKS);
      return settled === 2 ? true : undefined;
    });
    expect(app.output()).not.toMatch(REPORTS);
  } catch (error) {
    throw new Error(`${String(error)}\n--- app output ---\n${app.output()}`, { cause: error });
  } finally {
    await app.close();
    home.remove();
  }
  expect(app.output()).not.toMatch(REPORTS);
}

it(
  `keeps the updater's threads and the bridge sound for ${seconds} s`,
  { timeout: (seconds + 300) * 1000 },
  async () => {
    const server = await UpdateServer.start();
    const end = Date.now() + seconds * 1000;
    let rounds = 0;
    try {
      do {
        await round(server);
        ++rounds;
      } while (Date.now() < end);
    } finally {
      await server.close();
    }
    console.log(`stress: ${rounds} rounds in ${seconds} s without a report`);
  },
);
