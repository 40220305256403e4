// The measuring half of bench/tray-cpu (which builds the programs and provides the display and
// the bus; the method is described there).
import { existsSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { findWindow, run, startFloor, stopAndWait, waitFor } from './lib/driver.mjs';
import { startAppAsUser, startTrayWatcher } from './lib/tray.mjs';
import { completeOnboarding, cpuPerMinute, measuringOptions, median, processesIn, pssTotal, scratchHome, sleep, waitForNoWebProcesses } from './lib/processes.mjs';

const repo = new URL('..', import.meta.url).pathname;
const { measureMs, settleMs, rounds } = measuringOptions();

// BENCH_APP names another build of the program to measure, e.g. a copy of an earlier one.
const appBinary = process.env.BENCH_APP ?? join(repo, 'build/release/stillwander');
const closeRequest = join(repo, 'build/release/stillwander-send-close-request');
const floorBinary = join(repo, 'build/bench/floor');
for (const binary of [appBinary, closeRequest, floorBinary]) if (!existsSync(binary)) throw new Error(`${binary} is missing`);

// The floor is the bare web view with its window unmapped, which is what hiding in the tray does
// to ours.
const scenarios = [
  { name: 'bare web view, hidden (floor)', floor: true },
  { name: 'in the tray, nothing ticking', focus: false },
  { name: 'in the tray, focus running', focus: true },
];

const homes = scenarios.map(() => {
  const home = scratchHome('tray-cpu');
  completeOnboarding(home);
  return home;
});
const results = scenarios.map(() => []);

/** Presses Start when asked, and closes the window into the tray. */
async function hideInTray(app, window, focus) {
  if (focus) await app.pressStart();
  await run(closeRequest, [window]);
  const shown = () => run('xdotool', ['search', '--onlyvisible', '--name', '^Stillwander$']).catch(() => '');
  await waitFor('the window to hide', async () => ((await shown()) === '' ? true : undefined));
}

const watcher = await startTrayWatcher();
try {
  for (let round = 1; round <= rounds; round++) {
    for (const [index, scenario] of scenarios.entries()) {
      const home = homes[index];
      await waitForNoWebProcesses(homes);
      const program = scenario.floor ? startFloor(home) : await startAppAsUser(appBinary, home, watcher);
      try {
        const window = await findWindow(program.title);
        if (scenario.floor) await run('xdotool', ['windowunmap', window]);
        else await hideInTray(program, window, scenario.focus);
        await sleep(settleMs);
        const used = await cpuPerMinute(home, program.own(), measureMs);
        const running = processesIn(home).filter((pid) => !program.own().includes(pid));
        if (running.length === 0) throw new Error(`${scenario.name}: the program has ended`);
        used.pss = pssTotal(running);
        if (scenario.focus && (await program.timeLeft()) >= 25 * 60) throw new Error('the tray shows a focus that is not counting down');
        results[index].push(used);
        console.error(
          `round ${round}/${rounds} ${scenario.name}: ${used.perMinute.toFixed(3)} CPU-s/min, ` +
            `${used.wakeUpsPerSecond.toFixed(1)} wake-ups/s, ${used.pss.toFixed(0)} MB (load ${used.load.toFixed(1)})`,
        );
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
const medianOf = (index, key) => median(results[index].map((used) => used[key]));
const floor = medianOf(0, 'perMinute');
console.log(`\nThe program and all its processes, medians of ${rounds} round(s) of ${measureMs / 1000} s`);
console.log(`${''.padEnd(width)}${'CPU-s/min'.padStart(10)}${'× floor'.padStart(9)}${'wake-ups/s'.padStart(12)}${'PSS, MB'.padStart(9)}`);
for (const [index, { name }] of scenarios.entries()) {
  const cpu = medianOf(index, 'perMinute');
  const ratio = `${(cpu / floor).toFixed(2)}×`;
  const wakeUps = medianOf(index, 'wakeUpsPerSecond').toFixed(1);
  console.log(`${name.padEnd(width)}${cpu.toFixed(3).padStart(10)}${ratio.padStart(9)}${wakeUps.padStart(12)}${medianOf(index, 'pss').toFixed(0).padStart(9)}`);
}
