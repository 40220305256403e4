// Every process a test starts becomes the leader of a session of its own. What it starts in turn
// stays in that session: WebKit's web and network processes, WebKitWebDriver's browser, Chromium's
// zygote and renderers, the node process behind npx, even after their parent has ended and they
// were handed to PID 1. So the session finds every one of them, and a session without a live
// process is the moment nothing of the test writes into its files any more. Only a process that
// starts a session of its own leaves (Chromium's crash handlers do): see endProcesses for those.
import { readdirSync, readFileSync } from 'node:fs';
import { waitFor } from './wait';

interface Stat {
  state: string;
  session: number;
}

/** Fields of /proc/<pid>/stat (or of one thread of it); undefined once it has been reaped. */
function readStat(path: string): Stat | undefined {
  try {
    const text = readFileSync(path, 'utf8');
    // The command name is in parentheses and may hold spaces or parentheses itself.
    const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
    return { state: fields[0], session: Number(fields[3]) };
  } catch {
    return undefined;
  }
}

/**
 * Whether any thread of `pid` still runs. A zombie counts as ended: it holds no files or memory,
 * and in a sandbox whose PID 1 never reaps, ended orphans stay zombies for good. A group leader
 * whose own thread has ended shows as a zombie while its other threads go on, hence every thread.
 */
function isLive(pid: number): boolean {
  let threads: string[];
  try {
    threads = readdirSync(`/proc/${pid}/task`);
  } catch {
    return false;
  }
  return threads.some((tid) => {
    const state = readStat(`/proc/${pid}/task/${tid}/stat`)?.state;
    return state !== undefined && state !== 'Z' && state !== 'X';
  });
}

/** The session `pid` belongs to, or undefined if there is no such process. */
export function sessionOf(pid: number): number | undefined {
  return readStat(`/proc/${pid}/stat`)?.session;
}

/** Whether `pid` was started with `variable` in its environment (inherited from its starter). */
export function hasEnvironment(pid: number, variable: string): boolean {
  try {
    return readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0').includes(variable);
  } catch {
    return false;
  }
}

function liveProcesses(belongs: (pid: number) => boolean): number[] {
  return readdirSync('/proc')
    .filter((name) => /^\d+$/.test(name))
    .map(Number)
    .filter((pid) => belongs(pid) && isLive(pid));
}

function describeProcesses(pids: number[]): string {
  return pids
    .map((pid) => {
      try {
        return `${pid} ${readFileSync(`/proc/${pid}/cmdline`, 'utf8').replaceAll('\0', ' ').trim()}`;
      } catch {
        return `${pid}`;
      }
    })
    .join('\n');
}

function signalAll(pids: number[], signal: NodeJS.Signals): void {
  for (const pid of pids) {
    try {
      process.kill(pid, signal);
    } catch {
      // ended since it was listed
    }
  }
}

/**
 * Ends every process that `belongs`: SIGTERM to all, then SIGKILL to those still running after
 * `graceMs`, and resolves once none runs. Fails, naming them, if some outlive even SIGKILL.
 */
export async function endProcesses(what: string, belongs: (pid: number) => boolean, graceMs = 10_000): Promise<void> {
  for (const signal of ['SIGTERM', 'SIGKILL'] as const) {
    signalAll(liveProcesses(belongs), signal);
    const ended = await waitFor(
      `${what} to end after ${signal}`,
      async () => (liveProcesses(belongs).length ? undefined : true),
      graceMs,
    ).catch(() => false);
    if (ended) return;
  }
  throw new Error(`${what} still running after SIGKILL:\n${describeProcesses(liveProcesses(belongs))}`);
}

/** Ends every process of `session` (see endProcesses). */
export function endSession(session: number, graceMs?: number): Promise<void> {
  return endProcesses(`the processes of session ${session}`, (pid) => sessionOf(pid) === session, graceMs);
}
