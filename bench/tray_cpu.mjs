// The measuring half of bench/tray-cpu (which builds the programs and provides the display and
// the bus; the method is described there).
import { spawn } from 'node:child_process';
import { existsSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { findWindow, run, startDrivenApp, stopAndWait, waitFor } from './lib/driver.mjs';
import { completeOnboarding, cpuPerMinute, measuringOptions, median, scratchHome, sleep, waitForNoWebProcesses } from './lib/processes.mjs';

const repo = new URL('..', import.meta.url).pathname;
const { measureMs, settleMs, rounds } = measuringOptions();

// BENCH_APP names another build of the program to measure, e.g. a copy of an earlier one.
const appBinary = process.env.BENCH_APP ?? join(repo, 'build/release/stillwander');
const watcherBinary = join(repo, 'build/release/stillwander-fake-status-notifier-watcher');
const closeRequest = join(repo, 'build/release/stillwander-send-close-request');
for (const binary of [appBinary, watcherBinary, closeRequest]) if (!existsSync(binary)) throw new Error(`${binary} is missing`);

const scenarios = [
  { name: 'in the tray, nothing ticking', focus: false },
  { name: 'in the tray, focus running', focus: true },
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
let appsStarted = 0;
try {
  await waitFor('the tray watcher', async () => (watcherOutput.startsWith('ready\n') ? true : undefined));
  for (let round = 1; round <= rounds; round++) {
    for (const [index, scenario] of scenarios.entries()) {
      const home = homes[index];
      await waitForNoWebProcesses(homes);
      const app = await startDrivenApp(home, appBinary);
      try {
        const window = await findWindow(app.title);
        // Each start registers one more item with the watcher.
        appsStarted += 1;
        const items = () => watcherOutput.split('\n').filter((line) => line.startsWith('{"item"')).length;
        await waitFor('the tray icon', async () => (items() >= appsStarted ? true : undefined));
        if (scenario.focus) await app.clickStart();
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
