// The test's own desktop services that tell when the user is away (host/tests/tools/fake_desktop.cpp):
// logind on a second private bus standing in for the system bus; the screen savers, the session's
// idle inhibitors and GNOME's idle monitor on the session bus. Each change resolves once its
// signals are on the bus. And a signal forged by another program, which nobody should believe.
import {
  run,
  startAndReadFirstLine,
  startProcess,
  waitWhileRunning,
  type RunningProcess,
} from '../../shared/processes';
import { fakeDesktop } from './paths';

export type DesktopService =
  'login1' | 'freedesktop-screensaver' | 'gnome-screensaver' | 'gnome-session' | 'power-inhibit' | 'mutter-idle';

/** A method call the desktop received: `call` is "<interface>.<method>", `args` GVariant's text of them. */
export interface DesktopCall {
  call: string;
  args: string;
}

/** The bit of the GNOME session's InhibitedActions that says idleness is inhibited. */
export const INHIBIT_IDLE = 8;

/** A private dbus-daemon in the place of the system bus; ended with end(). */
export class SystemBus {
  private constructor(
    private readonly daemon: RunningProcess,
    readonly address: string,
  ) {}

  static async start(): Promise<SystemBus> {
    // A session bus's rules let the fake own logind's name, which a system bus keeps for root.
    const { server, line } = await startAndReadFirstLine('dbus-daemon', ['--session', '--nofork', '--print-address=1']);
    return new SystemBus(server, line);
  }

  /** `env` with this bus as the system bus. */
  env(env: NodeJS.ProcessEnv): NodeJS.ProcessEnv {
    return { ...env, DBUS_SYSTEM_BUS_ADDRESS: this.address };
  }

  end(): Promise<void> {
    return this.daemon.end();
  }
}

export class FakeDesktop {
  private commands = 0;

  private constructor(private readonly process: RunningProcess) {}

  /**
   * Serves `services`, each owning its name: logind on `env`'s DBUS_SYSTEM_BUS_ADDRESS (see
   * SystemBus.env), the others on its session bus. Resolves once every name is owned.
   */
  static async start(env: NodeJS.ProcessEnv, services: DesktopService[]): Promise<FakeDesktop> {
    const process = startProcess(fakeDesktop, services, { env, input: true });
    // Not necessarily its first line: a client on the bus may read a name's property as soon as
    // that name is owned, before the last of the names is.
    await waitWhileRunning(process, 'the fake desktop to own its names', async () =>
      process.stdout().split('\n').includes('ready') ? true : undefined,
    ).catch(async (error: unknown) => {
      const output = process.output();
      await process.end();
      throw new Error(`${String(error)}\n--- fake desktop's output ---\n${output}`, { cause: error });
    });
    return new FakeDesktop(process);
  }

  /** logind: PrepareForSleep(true), as the machine goes to sleep. */
  sleep(): Promise<void> {
    return this.command('sleep');
  }

  /** logind: PrepareForSleep(false), as the machine wakes. */
  wake(): Promise<void> {
    return this.command('wake');
  }

  /** logind's session: the Lock() signal (a real screen locker then sets the locked hint too). */
  lock(): Promise<void> {
    return this.command('lock');
  }

  /** logind's session: the Unlock() signal. */
  unlock(): Promise<void> {
    return this.command('unlock');
  }

  /** logind's session: LockedHint, with PropertiesChanged. */
  lockedHint(locked: boolean): Promise<void> {
    return this.command(`locked-hint ${onOff(locked)}`);
  }

  /** A screen saver's active state (GetActive), with ActiveChanged. */
  screenSaver(kind: 'freedesktop' | 'gnome', active: boolean): Promise<void> {
    return this.command(`saver ${kind} ${onOff(active)}`);
  }

  /** The GNOME session's InhibitedActions (INHIBIT_IDLE for idleness), with PropertiesChanged. */
  inhibitedActions(mask: number): Promise<void> {
    return this.command(`inhibited-actions ${mask}`);
  }

  /** org.freedesktop.PowerManagement.Inhibit's HasInhibit, with HasInhibitChanged. */
  powerInhibit(inhibited: boolean): Promise<void> {
    return this.command(`power-inhibit ${onOff(inhibited)}`);
  }

  /** The idle monitor: the user has been idle `ms` (no less than before); the watches reached fire. */
  idle(ms: number): Promise<void> {
    return this.command(`idle ${ms}`);
  }

  /** The idle monitor: input; the user-active watches fire, and the idle time starts again. */
  input(): Promise<void> {
    return this.command('input');
  }

  /** Every method call and property read it received, in order. */
  calls(): DesktopCall[] {
    return this.lines()
      .filter((line) => 'call' in line)
      .map(({ call, args }) => ({ call, args }));
  }

  /** Waits for a call of `call` ("<interface>.<method>"), with `args` if given, and answers it. */
  waitForCall(call: string, args?: string, timeoutMs?: number): Promise<DesktopCall> {
    const matches = (received: DesktopCall) => received.call === call && (args === undefined || received.args === args);
    return waitWhileRunning(
      this.process,
      `a call of ${call}${args === undefined ? '' : ` ${args}`}`,
      async () => this.calls().find(matches),
      timeoutMs,
    );
  }

  /** Ends it: its names leave the buses. */
  end(): Promise<void> {
    return this.process.end();
  }

  private lines(): Record<string, string>[] {
    return this.process
      .stdout()
      .split('\n')
      .filter((line) => line.startsWith('{'))
      .map((line) => JSON.parse(line) as Record<string, string>);
  }

  // Its answers come in the order of the commands: this one's is the answer numbered like it.
  private async command(line: string): Promise<void> {
    const index = this.commands++;
    this.process.write(`${line}\n`);
    const answer = await waitWhileRunning(this.process, `the fake desktop to carry out "${line}"`, async () =>
      this.lines()
        .filter((received) => 'done' in received || 'refused' in received)
        .at(index),
    );
    if ('refused' in answer) throw new Error(`the fake desktop refused "${line}": ${answer.why}`);
  }
}

function onOff(on: boolean): string {
  return on ? 'on' : 'off';
}

/**
 * Emits `signal` ("<interface>.<member>") on `path` as if its service did, but from a connection
 * of its own (gdbus's), on the session bus or on `bus`; resolves once the signal is on the bus.
 * `args` are GVariant texts, e.g. 'true' or 'uint32 1'.
 */
export async function forgeSignal(
  env: NodeJS.ProcessEnv,
  bus: 'session' | SystemBus,
  path: string,
  signal: string,
  args: string[] = [],
): Promise<void> {
  const connection = bus === 'session' ? ['--session'] : ['--address', bus.address];
  await run('gdbus', ['emit', ...connection, '--object-path', path, '--signal', signal, ...args], env);
}
