// The measuring half of bench/startup (which builds the programs and provides the display and the
// bus; the method is described there). Runs the programs in turns through the first-paint probe,
// reads their memory while they run, and prints a table.
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs } from 'node:util';

const repo = new URL('..', import.meta.url).pathname;
const { values: options } = parseArgs({
  options: {
    runs: { type: 'string', default: '7' },
    'mem-runs': { type: 'string', default: '3' },
    'mem-at': { type: 'string', default: '20' },
    settle: { type: 'string', default: '3000' },
  },
});
const runs = Number(options.runs);
const memRuns = Math.min(Number(options['mem-runs']), runs);
const memAtMs = Number(options['mem-at']) * 1000;
const settleMs = Number(options.settle);

function scratchHome(name) {
  const root = mkdtempSync(join(tmpdir(), `stillwander-bench-${name}-`));
  const dirs = {
    XDG_CONFIG_HOME: join(root, '.config'),
    XDG_DATA_HOME: join(root, '.local/share'),
    XDG_CACHE_HOME: join(root, '.cache'),
    XDG_STATE_HOME: join(root, '.local/state'),
    XDG_RUNTIME_DIR: join(root, 'run'),
  };
  for (const dir of Object.values(dirs)) mkdirSync(dir, { recursive: true, mode: 0o700 });
  const env = { PATH: process.env.PATH, LANG: 'C.UTF-8', HOME: root, ...dirs };
  for (const name of ['DISPLAY', 'XAUTHORITY', 'DBUS_SESSION_BUS_ADDRESS']) if (process.env[name]) env[name] = process.env[name];
  return { root, env };
}

const app = { name: 'stillwander', title: 'Stillwander', command: [join(repo, 'build/release/stillwander')], home: scratchHome('app') };
const floor = { name: 'floor', title: 'Stillwander floor', command: [join(repo, 'build/bench/floor')], home: scratchHome('floor') };
for (const { command } of [app, floor]) if (!existsSync(command[0])) throw new Error(`${command[0]} is missing`);
// Stillwander opens on its countdown view only once the first-run step is done.
mkdirSync(join(app.home.env.XDG_CONFIG_HOME, 'com.stillwander.app'));
writeFileSync(join(app.home.env.XDG_CONFIG_HOME, 'com.stillwander.app/onboarding.json'),
  JSON.stringify({ 'preferences.onboarding': { completed: true } }, null, 2));

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** Live processes (zombies left out) as pid → {command, ppid}, from /proc. */
function processes() {
  const table = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const [state, ppid] = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const command = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      if (state !== 'Z') table.set(Number(entry), { command, ppid: Number(ppid) });
    } catch { /* ended meanwhile */ }
  }
  return table;
}

/** Every process below `pid` (the probe is their subreaper, so none escapes it). */
function descendants(pid) {
  const parents = new Map([...processes()].map(([child, { ppid }]) => [child, ppid]));
  const found = [];
  const queue = [pid];
  while (queue.length) {
    const parent = queue.shift();
    for (const [child, ppid] of parents) if (ppid === parent) { found.push(child); queue.push(child); }
  }
  return found;
}

/** PSS in kB per kind of process: the program's own process, then its helpers by executable name. */
function pssByKind(mainPid, pids) {
  const sums = {};
  for (const pid of pids) {
    try {
      const argv0 = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0')[0];
      const command = pid === mainPid ? 'main process' : argv0.slice(argv0.lastIndexOf('/') + 1);
      const pss = Number(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8').match(/^Pss:\s+(\d+) kB/m)[1]);
      sums[command] = (sums[command] ?? 0) + pss;
    } catch { /* ended meanwhile */ }
  }
  return sums;
}

// Web processes still ending from the previous run would share library pages with this run's
// (lowering its PSS) and compete for the CPU; every run starts without any.
async function waitForNoWebProcesses() {
  for (let waited = 0; waited < 10_000; waited += 50) {
    if (![...processes().values()].some(({ command }) => command.startsWith('WebKit'))) return;
    await sleep(50);
  }
  console.error('warning: WebKit processes from elsewhere are running; figures may be off');
}

async function measure(program, withMemory) {
  await waitForNoWebProcesses();
  const started = performance.now();
  const probe = spawn(join(repo, 'build/bench/first_paint'),
    [program.title, String(settleMs), '30000', '--', ...program.command],
    { env: program.home.env, stdio: ['pipe', 'pipe', 'ignore'] });
  const exited = new Promise((resolve) => probe.on('exit', resolve));
  const line = await new Promise((resolve, reject) => {
    let text = '';
    probe.stdout.on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(text.trim());
    });
    exited.then(() => reject(new Error(`${program.name}: the probe ended without a result: ${text}`)));
  });
  const result = Object.fromEntries(line.split(' ').map((field) => field.split('=')).map(([k, v]) => [k, Number(v)]));
  if (result.first_paint_ms < 0) throw new Error(`${program.name}: no content within the time limit (${line})`);
  if (withMemory) {
    await sleep(Math.max(0, memAtMs - (performance.now() - started)));
    result.pss = pssByKind(result.pid, descendants(probe.pid));
  }
  probe.stdin.end();
  await Promise.race([exited, sleep(15_000).then(() => probe.kill('SIGKILL'))]);
  return result;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const total = (pss) => Object.values(pss).reduce((sum, kB) => sum + kB, 0);

const results = { [app.name]: [], [floor.name]: [] };
try {
  for (const program of [app, floor]) await measure(program, false); // warm-up: caches, data folders
  for (let run = 0; run < runs; run++) {
    for (const program of [app, floor]) {
      const result = await measure(program, run < memRuns);
      results[program.name].push(result);
      const memory = result.pss ? `, ${(total(result.pss) / 1024).toFixed(0)} MB` : '';
      console.error(`run ${run + 1}/${runs} ${program.name}: first paint ${result.first_paint_ms.toFixed(0)} ms${memory}`);
    }
  }
} finally {
  rmSync(app.home.root, { recursive: true, force: true });
  rmSync(floor.home.root, { recursive: true, force: true });
}

const row = (label, ours, theirs, unit, digits = 0) =>
  `${label.padEnd(28)}${`${ours.toFixed(digits)} ${unit}`.padStart(14)}${`${theirs.toFixed(digits)} ${unit}`.padStart(14)}${(theirs ? (ours / theirs).toFixed(2) : '-').padStart(8)}`;
const medianOf = (name, pick) => median(results[name].filter((r) => pick(r) !== undefined).map(pick));
const memoryOf = (name, pick) => medianOf(name, (r) => (r.pss ? pick(r.pss) : undefined)) / 1024;

console.log(`\nStart-up, medians (${runs} runs; memory ${memRuns} runs at ${memAtMs / 1000} s)`);
console.log(`${''.padEnd(28)}${'stillwander'.padStart(14)}${'floor'.padStart(14)}${'ratio'.padStart(8)}`);
console.log(row('window mapped', medianOf(app.name, (r) => r.window_ms), medianOf(floor.name, (r) => r.window_ms), 'ms'));
console.log(row('first paint of content', medianOf(app.name, (r) => r.first_paint_ms), medianOf(floor.name, (r) => r.first_paint_ms), 'ms'));
console.log(row('memory, PSS total', memoryOf(app.name, total), memoryOf(floor.name, total), 'MB', 1));
const commands = new Set(results[app.name].concat(results[floor.name]).flatMap((r) => Object.keys(r.pss ?? {})));
for (const command of [...commands].sort((a, b) => (a === 'main process' ? -1 : b === 'main process' ? 1 : a.localeCompare(b)))) {
  const share = (pss) => pss[command] ?? 0;
  console.log(row(`  ${command}`, memoryOf(app.name, share), memoryOf(floor.name, share), 'MB', 1));
}
