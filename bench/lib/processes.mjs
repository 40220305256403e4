// What the benchmarks share: scratch homes for the programs they start, and the process table
// read from /proc (which processes a program started, and what they cost).
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs } from 'node:util';

/**
 * The options every CPU benchmark takes (--seconds, --settle, --rounds), with `extra` ones of its
 * own: the measuring and settling times in milliseconds, the rounds, and the parsed values.
 */
export function measuringOptions(extra = {}) {
  const { values } = parseArgs({
    options: {
      seconds: { type: 'string', default: '60' },
      settle: { type: 'string', default: '5' },
      rounds: { type: 'string', default: '1' },
      ...extra,
    },
  });
  return { measureMs: Number(values.seconds) * 1000, settleMs: Number(values.settle) * 1000, rounds: Number(values.rounds), values };
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

/** A throw-away home with the XDG folders, and the environment a program started in it gets. */
export function scratchHome(name) {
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

/** Stillwander opens on its main layout only once the first-run step is done. */
export function completeOnboarding(home) {
  const folder = join(home.env.XDG_CONFIG_HOME, 'com.stillwander.app');
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, 'onboarding.json'), JSON.stringify({ 'preferences.onboarding': { completed: true } }, null, 2));
}

/** The fields of /proc/<pid>/stat after the command name (field 3 onwards), or undefined once it is gone. */
function statFields(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return { command: stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')), fields: stat.slice(stat.lastIndexOf(')') + 2).split(' ') };
  } catch {
    return undefined; // ended meanwhile
  }
}

/** Live processes (zombies left out) as pid → {command, ppid}, from /proc. */
export function processes() {
  const table = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const stat = statFields(entry);
    if (stat && stat.fields[0] !== 'Z') table.set(Number(entry), { command: stat.command, ppid: Number(stat.fields[1]) });
  }
  return table;
}

/** Every live process below `pid`. */
export function descendants(pid) {
  const parents = new Map([...processes()].map(([child, { ppid }]) => [child, ppid]));
  const found = [];
  const queue = [pid];
  while (queue.length) {
    const parent = queue.shift();
    for (const [child, ppid] of parents) if (ppid === parent) { found.push(child); queue.push(child); }
  }
  return found;
}

/** The proportional set size of `pid` in kB: its own pages, and its share of those it shares. */
export const pssOf = (pid) => Number(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8').match(/^Pss:\s+(\d+) kB/m)[1]);

/** The PSS of all of `pids` together, in MB; ended ones are left out. */
export function pssTotal(pids) {
  let kB = 0;
  for (const pid of pids) {
    try {
      kB += pssOf(pid);
    } catch {
      // ended meanwhile
    }
  }
  return kB / 1024;
}

const ticksPerSecond = 100; // USER_HZ, the unit of utime and stime on Linux

/** CPU seconds (user + system) each of `pids` has used so far, as pid → seconds; ended ones are left out. */
export function cpuSeconds(pids) {
  const used = new Map();
  for (const pid of pids) {
    const stat = statFields(pid);
    // utime and stime are fields 14 and 15 of the line, 12 and 13 after the command name.
    if (stat && stat.fields[0] !== 'Z') used.set(pid, (Number(stat.fields[11]) + Number(stat.fields[12])) / ticksPerSecond);
  }
  return used;
}

/** Live processes started in `home` (their environment carries its HOME), whoever their parent now is. */
export function processesIn(home) {
  const marker = `\0HOME=${home.root}\0`;
  return [...processes().keys()].filter((pid) => {
    try {
      return `\0${readFileSync(`/proc/${pid}/environ`, 'latin1')}`.includes(marker);
    } catch {
      return false; // ended meanwhile, or not ours to read
    }
  });
}

/**
 * Times each thread of `pids` has been put on a CPU so far (the third field of
 * /proc/<pid>/task/<tid>/schedstat), as thread id → count: each is a wake-up, what a laptop's
 * battery feels. Threads, not processes, are the keys, so a thread that ends meanwhile takes its
 * count out of neither reading.
 */
export function wakeUps(pids) {
  const counts = new Map();
  for (const pid of pids) {
    let tasks;
    try {
      tasks = readdirSync(`/proc/${pid}/task`);
    } catch {
      continue; // ended meanwhile
    }
    for (const task of tasks) {
      try {
        counts.set(Number(task), Number(readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[2]));
      } catch {
        // ended meanwhile
      }
    }
  }
  return counts;
}

const sumSince = (before, after) => [...after].reduce((sum, [key, value]) => sum + value - (before.get(key) ?? 0), 0);

/**
 * CPU seconds per minute and wake-ups per second of the processes of `home` (except `excluded`)
 * over the next `measureMs`.
 */
export async function cpuPerMinute(home, excluded, measureMs) {
  const ours = () => processesIn(home).filter((pid) => !excluded.includes(pid));
  const pids = ours();
  const [cpuBefore, wakeUpsBefore] = [cpuSeconds(pids), wakeUps(pids)];
  const load = loadavg()[0];
  await sleep(measureMs);
  const now = ours();
  return {
    perMinute: (sumSince(cpuBefore, cpuSeconds(now)) * 60_000) / measureMs,
    wakeUpsPerSecond: (sumSince(wakeUpsBefore, wakeUps(now)) * 1000) / measureMs,
    load,
  };
}

// Web processes still ending from an earlier run would share library pages with the next run's
// and compete for the CPU; every run starts without any. Other programs' web processes on the
// machine are not ours to wait for: only those started in the given homes count.
export async function waitForNoWebProcesses(homes) {
  const webProcesses = () => {
    const table = processes();
    return homes.flatMap(processesIn).filter((pid) => table.get(pid)?.command.startsWith('WebKit'));
  };
  for (let waited = 0; waited < 10_000; waited += 50) {
    if (webProcesses().length === 0) return;
    await sleep(50);
  }
  console.error('warning: web processes of an earlier run are still running; figures may be off');
}
