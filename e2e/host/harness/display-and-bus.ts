// Global set-up of the host tests: an X display and a private D-Bus session bus.
// ./test runs us inside `xvfb-run … dbus-run-session`, so both usually exist already; for a
// local run without them we start our own Xvfb and dbus-daemon and stop them afterwards.
import type { TestProject } from 'vitest/node';
import { startProcess, waitWhileRunning, type RunningProcess } from '../../shared/processes';

declare module 'vitest' {
  export interface ProvidedContext {
    display: string;
    xauthority: string;
    dbusAddress: string;
  }
}

// Starts `command` and answers the first line it writes (what both Xvfb's -displayfd and
// dbus-daemon's --print-address report once the server is ready).
async function startAndReadFirstLine(
  command: string,
  args: string[],
): Promise<{ server: RunningProcess; line: string }> {
  const server = startProcess(command, args);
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

export default async function setup(project: TestProject): Promise<() => Promise<void>> {
  const started: RunningProcess[] = [];

  let display = process.env.DISPLAY ?? '';
  if (!display) {
    const xvfb = await startAndReadFirstLine('Xvfb', [
      '-displayfd',
      '1',
      '-screen',
      '0',
      '1280x800x24',
      '-nolisten',
      'tcp',
    ]);
    started.push(xvfb.server);
    display = `:${xvfb.line}`;
  }

  let dbusAddress = process.env.DBUS_SESSION_BUS_ADDRESS ?? '';
  if (!dbusAddress) {
    const bus = await startAndReadFirstLine('dbus-daemon', ['--session', '--nofork', '--print-address=1']);
    started.push(bus.server);
    dbusAddress = bus.line;
  }

  project.provide('display', display);
  project.provide('xauthority', process.env.XAUTHORITY ?? '');
  project.provide('dbusAddress', dbusAddress);

  return async () => {
    for (const server of started.reverse()) await server.end();
  };
}
