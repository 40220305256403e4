// Global set-up of the host tests: an X display and a private D-Bus session bus.
// ./test runs us inside `xvfb-run … dbus-run-session`, so both usually exist already; for a
// local run without them we start our own Xvfb and dbus-daemon and stop them afterwards.
import { spawn, type ChildProcess } from 'node:child_process';
import type { TestProject } from 'vitest/node';

declare module 'vitest' {
  export interface ProvidedContext {
    display: string;
    xauthority: string;
    dbusAddress: string;
  }
}

// Starts `command` and resolves with the first line it writes to stdout (what both Xvfb's
// -displayfd and dbus-daemon's --print-address report once the server is ready).
function startAndReadFirstLine(command: string, args: string[]): Promise<{ child: ChildProcess; line: string }> {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'inherit'] });
    let buffered = '';
    child.on('error', reject);
    child.on('exit', (code) => reject(new Error(`${command} ended early with status ${code}`)));
    child.stdout!.on('data', (chunk: Buffer) => {
      buffered += chunk.toString();
      const newline = buffered.indexOf('\n');
      if (newline >= 0) {
        child.removeAllListeners('exit');
        resolve({ child, line: buffered.slice(0, newline).trim() });
      }
    });
  });
}

export default async function setup(project: TestProject): Promise<() => void> {
  const started: ChildProcess[] = [];

  let display = process.env.DISPLAY ?? '';
  if (!display) {
    const xvfb = await startAndReadFirstLine('Xvfb', ['-displayfd', '1', '-screen', '0', '1280x800x24', '-nolisten', 'tcp']);
    started.push(xvfb.child);
    display = `:${xvfb.line}`;
  }

  let dbusAddress = process.env.DBUS_SESSION_BUS_ADDRESS ?? '';
  if (!dbusAddress) {
    const bus = await startAndReadFirstLine('dbus-daemon', ['--session', '--nofork', '--print-address=1']);
    started.push(bus.child);
    dbusAddress = bus.line;
  }

  project.provide('display', display);
  project.provide('xauthority', process.env.XAUTHORITY ?? '');
  project.provide('dbusAddress', dbusAddress);

  return () => {
    for (const child of started.reverse()) child.kill('SIGTERM');
  };
}
