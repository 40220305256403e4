// Child processes of the tests: started with an explicit environment, their output kept for the
// failure message, their end observable as a promise.
import { execFile, spawn, type ChildProcess } from 'node:child_process';
import { promisify } from 'node:util';

export interface ExitStatus {
  code: number | null;
  signal: NodeJS.Signals | null;
}

export interface RunningProcess {
  readonly pid: number;
  readonly exited: Promise<ExitStatus>;
  /** stdout and stderr so far, interleaved. */
  output(): string;
  /** Sends `signal` if the process still runs; resolves when it has ended. */
  stop(signal?: NodeJS.Signals): Promise<ExitStatus>;
}

export function startProcess(command: string, args: string[], env: NodeJS.ProcessEnv): RunningProcess {
  const child: ChildProcess = spawn(command, args, { env, stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  child.stdout!.on('data', (chunk: Buffer) => (output += chunk.toString()));
  child.stderr!.on('data', (chunk: Buffer) => (output += chunk.toString()));
  const exited = new Promise<ExitStatus>((resolve, reject) => {
    child.on('error', reject);
    child.on('exit', (code, signal) => resolve({ code, signal }));
  });
  if (child.pid === undefined) throw new Error(`could not start ${command}`);
  return {
    pid: child.pid,
    exited,
    output: () => output,
    stop: (signal = 'SIGTERM') => {
      if (child.exitCode === null && child.signalCode === null) child.kill(signal);
      return exited;
    },
  };
}

const execFileAsync = promisify(execFile);

/** Runs a short command and answers its stdout; fails with its stderr. */
export async function run(command: string, args: string[], env?: NodeJS.ProcessEnv, timeoutMs = 15_000): Promise<string> {
  const { stdout } = await execFileAsync(command, args, { env, timeout: timeoutMs, maxBuffer: 64 << 20 });
  return stdout;
}

export const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/** Polls `probe` until it answers something other than undefined, or fails after `timeoutMs`. */
export async function waitFor<T>(what: string, probe: () => Promise<T | undefined>, timeoutMs = 15_000, intervalMs = 50): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  let lastError: unknown;
  for (;;) {
    try {
      const value = await probe();
      if (value !== undefined) return value;
    } catch (error) {
      lastError = error;
    }
    if (Date.now() > deadline) {
      throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}${lastError ? `: ${String(lastError)}` : ''}`);
    }
    await sleep(intervalMs);
  }
}

/** Resolves with the process's status, or fails if it is still running after `timeoutMs`. */
export function exitWithin(process: RunningProcess, timeoutMs: number): Promise<ExitStatus> {
  return Promise.race([
    process.exited,
    sleep(timeoutMs).then(() => {
      throw new Error(`process ${process.pid} still running after ${timeoutMs} ms\n${process.output()}`);
    }),
  ]);
}
