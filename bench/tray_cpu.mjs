// The measuring half of bench/tray-cpu (which builds the programs and provides the display and
// the bus; the method is described there).
import { spawn } from 'node:child_process';
import { existsSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { findWindow, run, startDrivenApp, stopAndWait, waitFor } from './lib/driver.mjs';
import { completeOnboarding, cpuPerMinute, median, scratchHome, sleep, waitForNoWebProcesses } from './lib/processes.mjs';

const repo = new URL('..', import.meta.url).pathname;
const { values: options } = parseArgs({
  options: {
    seconds: { type: 'string', default: '60' },
    settle: { type: 'string', default: '5' },
    rounds: { type: 'string', default: '1' },
  },
});
const measureMs = Number(options.seconds) * 1000;
const settleMs = Number(options.settle) * 1000;
const rounds = Number(options.rounds);

const appBinary = join(repo, 'build/release/stillwander');
const watcherBinary = join(repo, 'build/release/stillwander-fake-status-notifier-watcher');
const closeRequest = join(repo, 'build/release/stillwander-send-close-request');
for (const binary of [appBinary, watcherBinary, closeRequest]) if (!existsSync(binary)) throw new Error(`${binary} is missing`);

// A bridge call from the page's main world, as the UI makes it.
const CALL = `const call = (cmd, args) => new Promise((resolve) => {
  const id = Math.floor(Math.random() * 2 ** 31);
  const onReply = (event) => {
    const reply = JSON.parse(event.detail);
    if (reply.id !== id) return;
    document.removeEventListener('stillwander:reply', onReply);
    resolve(reply);
  };
  document.addEventListener('stillwander:reply', onReply);
  document.dispatchEvent(new CustomEvent('stillwander:invoke', { detail: JSON.stringify({ id, cmd, args }) }));
});`;
// The page's tray is the one resource that takes a tooltip; its id is found by trying.
const FIND_TRAY = `${CALL}
  return (async () => {
    for (let rid = 1; rid < 64; rid++) if ((await call('plugin:tray|set_tooltip', { rid, tooltip: 'Stillwander - Ready' })).ok) return rid;
    return null;
  })();`;
const TICK_TOOLTIP = `${CALL}
  const [rid] = arguments;
  let left = 1500;
  setInterval(() => {
    left -= 1;
    call('plugin:tray|set_tooltip', { rid, tooltip: 'Focus - ' + Math.floor(left / 60) + ':' + String(left % 60).padStart(2, '0') + ' left' });
  }, 1000);`;

const scenarios = [
  { name: 'in the tray, nothing ticking', countdown: false, tooltip: false },
  { name: 'in the tray, tooltip every second', countdown: false, tooltip: true },
  { name: 'in the tray, countdown and tooltip', countdown: true, tooltip: true },
];

const watcher = spawn(watcherBinary, [], { stdio: ['ignore', 'pipe', 'ignore'] });
let watcherOutput = '';
watcher.stdout.on('data', (chunk) => (watcherOutput += chunk));
const homes = scenarios.map(() => {
  const home = scratchHome('tray-cpu');
  completeOnboarding(home);
  return home;
});
const results = scenarios.map(() => []);
try {
  await waitFor('the tray watcher', async () => (watcherOutput.startsWith('ready\n') ? true : undefined));
  for (let round = 1; round <= rounds; round++) {
    for (const [index, scenario] of scenarios.entries()) {
      const home = homes[index];
      await waitForNoWebProcesses(homes);
      const app = await startDrivenApp(home, appBinary);
      try {
        const window = await findWindow(app.title);
        const tray = await waitFor('the tray icon', async () => (await app.execute(FIND_TRAY)) ?? undefined);
        if (scenario.countdown) await app.clickStart();
        if (scenario.tooltip) await app.execute(TICK_TOOLTIP, [tray]);
        await run(closeRequest, [window]);
        await waitFor('the window to hide', async () => ((await run('xdotool', ['search', '--onlyvisible', '--name', '^Stillwander$']).catch(() => '')) === '' ? true : undefined));
        await sleep(settleMs);
        const used = await cpuPerMinute(home, app.own(), measureMs);
        results[index].push(used.perMinute);
        console.error(`round ${round}/${rounds} ${scenario.name}: ${used.perMinute.toFixed(3)} CPU-s/min (load ${used.load.toFixed(1)})`);
      } finally {
        await stopAndWait(home, app);
      }
    }
  }
} finally {
  watcher.kill('SIGTERM');
  for (const home of homes) rmSync(home.root, { recursive: true, force: true });
}

const width = Math.max(...scenarios.map(({ name }) => name.length)) + 2;
console.log(`\nCPU time of the program and all its processes, CPU-seconds per minute (median of ${rounds} round(s) of ${measureMs / 1000} s)`);
for (const [index, { name }] of scenarios.entries()) console.log(`${name.padEnd(width)}${median(results[index]).toFixed(3).padStart(8)}`);
