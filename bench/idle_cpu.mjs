// The measuring half of bench/idle-cpu (which builds the programs and provides the display and the
// bus; the method is described there). Starts each scenario in turn, measures the CPU time of the
// program and every process it started while the window is shown and then while it is unmapped,
// and prints a table.
import { spawn } from 'node:child_process';
import { existsSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { loadavg } from 'node:os';
import { join, resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { completeOnboarding, cpuSeconds, median, processesIn, scratchHome, sleep, waitForNoWebProcesses } from './lib/processes.mjs';

const repo = new URL('..', import.meta.url).pathname;
const { values: options } = parseArgs({
  options: {
    seconds: { type: 'string', default: '60' },
    settle: { type: 'string', default: '5' },
    rounds: { type: 'string', default: '1' },
    app: { type: 'string', multiple: true, default: ['build/release/stillwander'] },
  },
});
const measureMs = Number(options.seconds) * 1000;
const settleMs = Number(options.settle) * 1000;
const rounds = Number(options.rounds);

const appBinaries = options.app.map((path) => resolve(repo, path));
const floorBinary = join(repo, 'build/bench/floor');
for (const binary of [...appBinaries, floorBinary]) if (!existsSync(binary)) throw new Error(`${binary} is missing`);

async function waitFor(what, probe, timeoutMs = 30_000) {
  for (const deadline = Date.now() + timeoutMs; Date.now() < deadline; await sleep(100)) {
    const value = await probe().catch(() => undefined);
    if (value !== undefined) return value;
  }
  throw new Error(`timed out waiting for ${what}`);
}

function run(command, args, env = process.env) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { env, stdio: ['ignore', 'pipe', 'ignore'] });
    let output = '';
    child.stdout.on('data', (chunk) => (output += chunk));
    child.on('error', reject);
    child.on('exit', (code) => (code === 0 ? resolve(output.trim()) : reject(new Error(`${command} ${args.join(' ')}: status ${code}`))));
  });
}

/** The X window of the viewable top-level window named exactly `title`. */
const findWindow = (title) => waitFor(`a window named "${title}"`, async () => (await run('xdotool', ['search', '--onlyvisible', '--name', `^${title}$`])).split('\n')[0] || undefined);

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer().on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Just the few WebDriver requests a scenario needs: launch the app, find a button, click it, read a text.
async function webDriver(base, method, path, body) {
  const response = await fetch(`${base}${path}`, {
    method,
    headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const { value } = await response.json();
  if (!response.ok) throw new Error(`${method} ${path}: ${value?.error}: ${value?.message}`);
  return value;
}
const elementKey = 'element-6066-11e4-a52e-4f735466cecf';
const findElement = async (session, xpath) => (await webDriver(session, 'POST', '/element', { using: 'xpath', value: xpath }))[elementKey];
const timerText = async (session) => webDriver(session, 'GET', `/element/${await findElement(session, "//*[@role='timer']")}/text`);
const secondsOf = (text) => text.split(':').reduce((total, part) => total * 60 + Number(part), 0);

/** The bare WebKitGTK window with a static page. */
async function startFloor(home) {
  const child = spawn(floorBinary, [], { env: home.env, stdio: 'ignore' });
  return { title: 'Stillwander floor', own: () => [], stop: async () => child.kill('SIGTERM') };
}

/** Stillwander through WebKitWebDriver, on its main layout; with `countdown`, its Start pressed. */
async function startApp(home, appBinary, countdown) {
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], { env: home.env, stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}`;
  try {
    await waitFor('WebKitWebDriver to answer', () => webDriver(base, 'GET', '/status'));
    const capabilities = { alwaysMatch: { 'webkitgtk:browserOptions': { binary: appBinary, args: [] } } };
    const { sessionId } = await webDriver(base, 'POST', '/session', { capabilities });
    const session = `${base}/session/${sessionId}`;
    const start = await waitFor('the Start button', () => findElement(session, "//button[normalize-space()='Start']"));
    if (countdown) await webDriver(session, 'POST', `/element/${start}/click`, {});
    return {
      title: 'Stillwander',
      // The driver runs in the same home (it hands its environment to the app) but is not the app.
      own: () => [driver.pid],
      timeLeft: async () => secondsOf(await timerText(session)),
      stop: async () => {
        await webDriver(session, 'DELETE', '').catch(() => undefined);
        driver.kill('SIGTERM');
      },
    };
  } catch (error) {
    driver.kill('SIGTERM');
    throw error;
  }
}

/** CPU seconds per minute used by the processes of `home` (except `excluded`) over the next `measureMs`. */
async function cpuPerMinute(home, excluded) {
  const ours = () => processesIn(home).filter((pid) => !excluded.includes(pid));
  const before = cpuSeconds(ours());
  const load = loadavg()[0];
  await sleep(measureMs);
  let used = 0;
  for (const [pid, seconds] of cpuSeconds(ours())) used += seconds - (before.get(pid) ?? 0);
  return { perMinute: (used * 60_000) / measureMs, load };
}

async function stopAndWait(home, program) {
  await program.stop();
  await waitFor('the processes of the run to end', async () => (processesIn(home).length === 0 ? true : undefined), 15_000).catch(() => {
    for (const pid of processesIn(home)) process.kill(pid, 'SIGKILL');
  });
}

// With several builds of the app (--app, to compare a change), each has its rows, named by its path.
const appName = (binary) => (appBinaries.length > 1 ? ` (${binary.replace(repo, '')})` : '');
const scenarios = [
  { name: 'bare web view (floor)', start: startFloor },
  ...appBinaries.flatMap((binary) => [
    { name: `main layout, countdown not started${appName(binary)}`, start: (home) => startApp(home, binary, false) },
    { name: `main layout, countdown running${appName(binary)}`, start: (home) => startApp(home, binary, true) },
  ]),
];
const homes = scenarios.map(() => {
  const home = scratchHome('cpu');
  completeOnboarding(home);
  return home;
});

const results = scenarios.map(() => ({ visible: [], unmapped: [] }));
try {
  for (let round = 1; round <= rounds; round++) {
    for (const [index, scenario] of scenarios.entries()) {
      const home = homes[index];
      await waitForNoWebProcesses(homes);
      const program = await scenario.start(home);
      try {
        const window = await findWindow(program.title);
        const timeBefore = await program.timeLeft?.();
        await sleep(settleMs);
        const visible = await cpuPerMinute(home, program.own());
        await run('xdotool', ['windowunmap', window]);
        await sleep(settleMs);
        const unmapped = await cpuPerMinute(home, program.own());
        results[index].visible.push(visible.perMinute);
        results[index].unmapped.push(unmapped.perMinute);
        // A running countdown must have kept counting all along, unmapped too.
        const counted = timeBefore === undefined ? '' : `, counted ${timeBefore - (await program.timeLeft())} s`;
        console.error(`round ${round}/${rounds} ${scenario.name}: visible ${visible.perMinute.toFixed(2)} (load ${visible.load.toFixed(1)}), ` +
          `unmapped ${unmapped.perMinute.toFixed(2)} (load ${unmapped.load.toFixed(1)}) CPU-s/min${counted}`);
      } finally {
        await stopAndWait(home, program);
      }
    }
  }
} finally {
  for (const home of homes) rmSync(home.root, { recursive: true, force: true });
}

const width = Math.max(...scenarios.map(({ name }) => name.length)) + 2;
console.log(`\nCPU time of the program and all its processes, CPU-seconds per minute (median of ${rounds} round(s) of ${measureMs / 1000} s)`);
console.log(`${''.padEnd(width)}${'visible'.padStart(10)}${'unmapped'.padStart(10)}`);
for (const [index, { name }] of scenarios.entries()) {
  const { visible, unmapped } = results[index];
  console.log(`${name.padEnd(width)}${median(visible).toFixed(2).padStart(10)}${median(unmapped).toFixed(2).padStart(10)}`);
}
