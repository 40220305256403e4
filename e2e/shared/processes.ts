// Child processes of the tests: each started as the leader of a session of its own, with an
// explicit environment, its output kept for failure messages, and an end that waits for every
// process it started (see sessions.ts).
import { execFile, spawn } from 'node:child_process';
import { promisify } from 'node:util';
import { endSession } from './sessions';
import { GiveUp, sleep, waitFor } from './wait';

export interface ExitStatus {
  code: number | null;
  signal: NodeJS.Signals | null;
}

export interface RunningProcess {
  readonly pid: number;
  readonly exited: Promise<ExitStatus>;
  /** How it ended, or undefined while it runs. */
  status(): ExitStatus | undefined;
  /** stdout and stderr so far, interleaved. */
  output(): string;
  /** stdout alone so far. */
  stdout(): string;
  /** Ends it and everything it started; resolves once none of them runs any more. */
  end(): Promise<void>;
  /** Writes `text` to its standard input; only for a process started with `input`. */
  write(text: string): void;
}

export interface StartOptions {
  env?: NodeJS.ProcessEnv;
  cwd?: string;
  /** Keeps a pipe to its standard input for write(); without, it reads nothing. */
  input?: boolean;
}

export function startProcess(
  command: string,
  args: string[],
  { env, cwd, input = false }: StartOptions = {},
): RunningProcess {
  // `detached` makes the child call setsid(): a new session whose id is its pid.
  const stdin = input ? 'pipe' : 'ignore';
  const child = spawn(command, args, { env, cwd, detached: true, stdio: [stdin, 'pipe', 'pipe'] });
  let output = '';
  let stdout = '';
  let status: ExitStatus | undefined;
  child.stdout!.setEncoding('utf8').on('data', (chunk: string) => {
    output += chunk;
    stdout += chunk;
  });
  child.stderr!.setEncoding('utf8').on('data', (chunk: string) => (output += chunk));
  const exited = new Promise<ExitStatus>((resolve, reject) => {
    child.on('error', reject);
    child.on('exit', (code, signal) => resolve((status = { code, signal })));
  });
  if (child.pid === undefined) throw new Error(`could not start ${command}`);
  const pid = child.pid;
  return {
    pid,
    exited,
    status: () => status,
    output: () => output,
    stdout: () => stdout,
    end: async () => {
      await endSession(pid);
      // The leader is our own child: once it has ended, node reaps it and reports its status.
      await exited;
    },
    write: (text) => {
      if (!child.stdin) throw new Error(`${command} was started without input`);
      child.stdin.write(text);
    },
  };
}

/**
 * Starts `command` and answers the first line it writes, once it has (how Xvfb's -displayfd and
 * dbus-daemon's --print-address tell that the server is ready, and where).
 */
export async function startAndReadFirstLine(
  command: string,
  args: string[],
  options: StartOptions = {},
): Promise<{ server: RunningProcess; line: string }> {
  const server = startProcess(command, args, options);
  const line = await waitWhileRunning(server, `the first line of ${command}`, async () =>
    server
      .stdout()
      .match(/^(.*)\n/)?.[1]
      .trim(),
  ).catch(async (error: unknown) => {
    await server.end();
    throw error;
  });
  return { server, line };
}

/**
 * Polls `probe` like waitFor, but fails at once, with the output, if `child` has ended and the
 * probe still does not succeed.
 */
export function waitWhileRunning<T>(
  child: RunningProcess,
  what: string,
  probe: () => Promise<T | undefined>,
  timeoutMs = 15_000,
): Promise<T> {
  return waitFor(
    what,
    async () => {
      // Read before probing, so that whatever the child did before it ended is seen by the probe.
      const ended = child.status();
      try {
        const value = await probe();
        if (value !== undefined) return value;
      } catch (error) {
        if (!ended) throw error;
      }
      if (ended)
        throw new GiveUp(
          `process ${child.pid} ended (status ${ended.code ?? ended.signal}) before ${what}\n${child.output()}`,
        );
      return undefined;
    },
    timeoutMs,
  );
}

/** Resolves with the process's status, or fails if it is still running after `timeoutMs`. */
export function exitWithin(child: RunningProcess, timeoutMs: number): Promise<ExitStatus> {
  return Promise.race([
    child.exited,
    sleep(timeoutMs).then(() => {
      throw new Error(`process ${child.pid} still running after ${timeoutMs} ms\n${child.output()}`);
    }),
  ]);
}

/** Sends SIGTERM and answers how `child` ended; fails if it still runs after `timeoutMs`. */
export function terminate(child: RunningProcess, timeoutMs = 10_000): Promise<ExitStatus> {
  process.kill(child.pid, 'SIGTERM');
  return exitWithin(child, timeoutMs);
}

/**
 * Runs `body` while `child` runs: a failure carries the child's output, and the child and all it
 * started are ended afterwards either way.
 */
export async function whileRunning<T>(child: RunningProcess, body: () => Promise<T>): Promise<T> {
  try {
    return await body();
  } catch (error) {
    throw new Error(`${String(error)}\n--- output of ${child.pid} ---\n${child.output()}`, { cause: error });
  } finally {
    await child.end();
  }
}

const execFileAsync = promisify(execFile);

/** Runs a short command and answers its stdout; fails with its stderr. */
export async function run(
  command: string,
  args: string[],
  env?: NodeJS.ProcessEnv,
  timeoutMs = 15_000,
): Promise<string> {
  const { stdout } = await execFileAsync(command, args, { env, timeout: timeoutMs, maxBuffer: 64 << 20 });
  return stdout;
}
