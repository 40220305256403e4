// The measuring half of bench/tray-cpu (which builds the programs and provides the display and
// the bus; the method is described there).
import { spawn } from 'node:child_process';
import { existsSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { findWindow, run, stopAndWait, waitFor } from './lib/driver.mjs';
import { completeOnboarding, cpuPerMinute, measuringOptions, median, processesIn, pssTotal, scratchHome, sleep, waitForNoWebProcesses } from './lib/processes.mjs';

const repo = new URL('..', import.meta.url).pathname;
const { measureMs, settleMs, rounds } = measuringOptions();

// BENCH_APP names another build of the program to measure, e.g. a copy of an earlier one.
const appBinary = process.env.BENCH_APP ?? join(repo, 'build/release/stillwander');
const watcherBinary = join(repo, 'build/release/stillwander-fake-status-notifier-watcher');
const closeRequest = join(repo, 'build/release/stillwander-send-close-request');
const floorBinary = join(repo, 'build/bench/floor');
for (const binary of [appBinary, watcherBinary, closeRequest, floorBinary]) if (!existsSync(binary)) throw new Error(`${binary} is missing`);

// The floor is the bare web view with its window unmapped, which is what hiding in the tray does
// to ours.
const scenarios = [
  { name: 'bare web view, hidden (floor)', floor: true },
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

function startProgram(binary, home, title) {
  // What the watcher printed before the start: the program's tray icon is announced after it.
  const watcherSeen = watcherOutput.length;
  const child = spawn(binary, [], { env: home.env, stdio: 'ignore' });
  return { title, watcherSeen, own: () => [], stop: async () => child.kill('SIGTERM') };
}

const watcherCall = (method, ...args) =>
  run('gdbus', ['call', '--session', '--dest', 'org.kde.StatusNotifierWatcher', '--object-path', '/StatusNotifierWatcher',
    '--method', `org.stillwander.TestWatcher.${method}`, ...args]);

/** What the panel shows of the newest item: its title, label and menu. */
async function panelSnapshot() {
  const before = watcherOutput.length;
  await watcherCall('Snapshot');
  const line = await waitFor('the panel snapshot', async () => watcherOutput.slice(before).split('\n').find((text) => text.startsWith('{"snapshot"')));
  return JSON.parse(line).snapshot;
}

// The app runs as a user starts it, not under WebDriver, whose automation session would cost the
// web process more than the app itself; its Start is pressed in the tray's menu, as a user would.
async function pressStartInTheTray(home) {
  // Moving the mouse tells the X server someone is at the computer, which a running focus watches.
  await run('xdotool', ['mousemove_relative', '--', '1', '1'], home.env);
  const offersPause = async () => ((await panelSnapshot()).menu.some(({ label, visible }) => visible && label === 'Pause') ? true : undefined);
  // A click that comes before the session has taken over the tray's menu does nothing: it is made
  // again, but only after the last one had time to show.
  await waitFor('a focus running', async () => {
    await watcherCall('Click', 'Start').catch(() => undefined);
    return waitFor('Pause in the tray menu', offersPause, 2000).catch(() => undefined);
  });
}

/** The panel's view of the newest item must show a focus counting down, its text set by the app. */
async function expectCountingTooltip() {
  const { label } = await panelSnapshot();
  if (!/^Focus - \d+:\d\d left$/.test(label) || label === 'Focus - 25:00 left') throw new Error(`the tray shows "${label}", not a focus counting down`);
}

/** Waits for the app's tray icon, presses Start when asked, and closes the window into the tray. */
async function hideInTray(app, home, window, focus) {
  const registered = () => watcherOutput.slice(app.watcherSeen).split('\n').some((line) => line.startsWith('{"item"'));
  await waitFor('the tray icon', async () => (registered() ? true : undefined));
  if (focus) await pressStartInTheTray(home);
  await run(closeRequest, [window]);
  const shown = () => run('xdotool', ['search', '--onlyvisible', '--name', '^Stillwander$']).catch(() => '');
  await waitFor('the window to hide', async () => ((await shown()) === '' ? true : undefined));
}

try {
  await waitFor('the tray watcher', async () => (watcherOutput.startsWith('ready\n') ? true : undefined));
  for (let round = 1; round <= rounds; round++) {
    for (const [index, scenario] of scenarios.entries()) {
      const home = homes[index];
      await waitForNoWebProcesses(homes);
      const program = scenario.floor ? startProgram(floorBinary, home, 'Stillwander floor') : startProgram(appBinary, home, 'Stillwander');
      try {
        const window = await findWindow(program.title);
        if (scenario.floor) await run('xdotool', ['windowunmap', window]);
        else await hideInTray(program, home, window, scenario.focus);
        await sleep(settleMs);
        const used = await cpuPerMinute(home, program.own(), measureMs);
        const running = processesIn(home).filter((pid) => !program.own().includes(pid));
        if (running.length === 0) throw new Error(`${scenario.name}: the program has ended`);
        used.pss = pssTotal(running);
        if (scenario.focus) await expectCountingTooltip();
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
  watcher.kill('SIGTERM');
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
