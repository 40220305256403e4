// The measuring half of bench/startup (which builds the programs and provides the display and the
// bus; the method is described there). Runs the programs in turns through the first-paint probe,
// reads their memory while they run, and prints a table.
import { spawn } from 'node:child_process';
import { existsSync, readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { completeOnboarding, descendants, median, pssOf, scratchHome, sleep, waitForNoWebProcesses } from './lib/processes.mjs';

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

const app = { name: 'stillwander', title: 'Stillwander', command: [join(repo, 'build/release/stillwander')], home: scratchHome('app') };
const floor = { name: 'floor', title: 'Stillwander floor', command: [join(repo, 'build/bench/floor')], home: scratchHome('floor') };
for (const { command } of [app, floor]) if (!existsSync(command[0])) throw new Error(`${command[0]} is missing`);
completeOnboarding(app.home);

/** PSS in kB per kind of process: the program's own process, then its helpers by executable name. */
function pssByKind(mainPid, pids) {
  const sums = {};
  for (const pid of pids) {
    try {
      const argv0 = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0')[0];
      const command = pid === mainPid ? 'main process' : argv0.slice(argv0.lastIndexOf('/') + 1);
      sums[command] = (sums[command] ?? 0) + pssOf(pid);
    } catch { /* ended meanwhile */ }
  }
  return sums;
}

async function measure(program, withMemory) {
  await waitForNoWebProcesses([app.home, floor.home]);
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
