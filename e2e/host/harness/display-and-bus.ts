// Global set-up of the host tests: an X display and a private D-Bus session bus.
// ./test runs us inside `xvfb-run … dbus-run-session`, so both usually exist already; for a
// local run without them we start our own Xvfb and dbus-daemon and stop them afterwards.
import type { TestProject } from 'vitest/node';
import { startAndReadFirstLine, type RunningProcess } from '../../shared/processes';

declare module 'vitest' {
  export interface ProvidedContext {
    display: string;
    xauthority: string;
    dbusAddress: string;
  }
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
