// The measuring half of bench/idle-cpu (which builds the programs and provides the display and the
// bus; the method is described there). Starts each scenario in turn, measures the CPU time of the
// program and every process it started while the window is shown and then while it is unmapped,
// and prints a table.
import { existsSync, rmSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { findWindow, run, startFloor, stopAndWait } from './lib/driver.mjs';
import { startAppAsUser, startTrayWatcher } from './lib/tray.mjs';
import { completeOnboarding, cpuPerMinute, measuringOptions, median, scratchHome, sleep, waitForNoWebProcesses } from './lib/processes.mjs';

const repo = new URL('..', import.meta.url).pathname;
const { measureMs, settleMs, rounds, values: options } = measuringOptions({ app: { type: 'string', multiple: true, default: ['build/release/stillwander'] } });

const appBinaries = options.app.map((path) => resolve(repo, path));
const floorBinary = join(repo, 'build/bench/floor');
for (const binary of [...appBinaries, floorBinary]) if (!existsSync(binary)) throw new Error(`${binary} is missing`);

const handWrittenPage = join(repo, 'bench/floor/countdown.html');

/** Stillwander started as a user starts it; with `countdown`, its Start pressed in the tray's menu. */
async function startApp(home, appBinary, countdown) {
  const app = await startAppAsUser(appBinary, home, watcher);
  if (countdown) await app.pressStart();
  return app;
}

// With several builds of the app (--app, to compare a change), each has its rows, named by its path.
const appName = (binary) => (appBinaries.length > 1 ? ` (${binary.replace(repo, '')})` : '');
const scenarios = [
  { name: 'bare web view (floor)', start: (home) => startFloor(home) },
  // What the view does while counting, written by hand: the floor of the countdown's own cost.
  { name: 'hand-written countdown page (floor)', start: (home) => startFloor(home, handWrittenPage) },
  ...appBinaries.flatMap((binary) => [
    { name: `main layout, countdown not started${appName(binary)}`, start: (home) => startApp(home, binary, false) },
    { name: `main layout, countdown running${appName(binary)}`, start: (home) => startApp(home, binary, true), countdown: true },
  ]),
];
const homes = scenarios.map(() => {
  const home = scratchHome('cpu');
  completeOnboarding(home);
  return home;
});

const results = scenarios.map(() => ({ visible: [], unmapped: [] }));
const watcher = await startTrayWatcher();
try {
  for (let round = 1; round <= rounds; round++) {
    for (const [index, scenario] of scenarios.entries()) {
      const home = homes[index];
      await waitForNoWebProcesses(homes);
      const program = await scenario.start(home);
      try {
        const window = await findWindow(program.title);
        const { countdown } = scenario;
        const timeBefore = countdown ? await program.timeLeft() : undefined;
        await sleep(settleMs);
        const visible = await cpuPerMinute(home, program.own(), measureMs);
        await run('xdotool', ['windowunmap', window]);
        await sleep(settleMs);
        const unmapped = await cpuPerMinute(home, program.own(), measureMs);
        results[index].visible.push(visible.perMinute);
        results[index].unmapped.push(unmapped.perMinute);
        // A running countdown must have kept counting all along, unmapped too.
        const counted = countdown ? `, counted ${timeBefore - (await program.timeLeft())} s` : '';
        console.error(`round ${round}/${rounds} ${scenario.name}: visible ${visible.perMinute.toFixed(2)} (load ${visible.load.toFixed(1)}), ` +
          `unmapped ${unmapped.perMinute.toFixed(2)} (load ${unmapped.load.toFixed(1)}) CPU-s/min${counted}`);
      } finally {
        await stopAndWait(home, program);
      }
    }
  }
} finally {
  watcher.stop();
  for (const home of homes) rmSync(home.root, { recursive: true, force: true });
}

const width = Math.max(...scenarios.map(({ name }) => name.length)) + 2;
console.log(`\nCPU time of the program and all its processes, CPU-seconds per minute (median of ${rounds} round(s) of ${measureMs / 1000} s)`);
console.log(`${''.padEnd(width)}${'visible'.padStart(10)}${'unmapped'.padStart(10)}`);
for (const [index, { name }] of scenarios.entries()) {
  const { visible, unmapped } = results[index];
  console.log(`${name.padEnd(width)}${median(visible).toFixed(2).padStart(10)}${median(unmapped).toFixed(2).padStart(10)}`);
}
const handWritten = median(results[1].visible);
for (const [index, { name }] of scenarios.entries()) {
  if (name.startsWith('main layout, countdown running')) {
    console.log(`${name}, shown: ${(median(results[index].visible) / handWritten).toFixed(2)}× the hand-written page`);
  }
}
