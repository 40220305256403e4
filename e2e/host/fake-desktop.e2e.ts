// The fake desktop that the presence tests put in the place of the real one, seen through gdbus:
// it owns the names asked for on the right bus, answers calls as the real services do and notes
// them, each change it is told reaches the bus as the real service's signal, and it refuses a
// change it cannot make.
import { afterEach, describe, expect, inject, it } from 'vitest';
import { run, startProcess, waitWhileRunning, type RunningProcess } from '../shared/processes';
import { FakeDesktop, INHIBIT_IDLE, SystemBus, type DesktopService } from './harness/fake-desktop';

const everything: DesktopService[] = [
  'login1',
  'freedesktop-screensaver',
  'gnome-screensaver',
  'gnome-session',
  'power-inhibit',
  'mutter-idle',
];

describe('the fake desktop', () => {
  let systemBus: SystemBus | undefined;
  let desktop: FakeDesktop | undefined;
  let monitors: RunningProcess[] = [];

  afterEach(async () => {
    for (const monitor of monitors) await monitor.end();
    await desktop?.end();
    await systemBus?.end();
    monitors = [];
    desktop = systemBus = undefined;
  });

  const start = async (services: DesktopService[]) => {
    systemBus = await SystemBus.start();
    const env = systemBus.env({ PATH: process.env.PATH, DBUS_SESSION_BUS_ADDRESS: inject('dbusAddress') });
    desktop = await FakeDesktop.start(env, services);
    return { env, desktop, systemBus };
  };
  const busOf = (name: string) =>
    name === 'org.freedesktop.login1' ? ['--address', systemBus!.address] : ['--session'];
  const call = (env: NodeJS.ProcessEnv, name: string, path: string, method: string, ...args: string[]) =>
    run('gdbus', ['call', ...busOf(name), '--dest', name, '--object-path', path, '--method', method, ...args], env);
  // Prints every signal the owner of `name` sends; ready once it has seen the owner.
  const monitor = async (env: NodeJS.ProcessEnv, name: string) => {
    const started = startProcess('gdbus', ['monitor', ...busOf(name), '--dest', name], { env });
    monitors.push(started);
    await waitWhileRunning(started, `a monitor of ${name}`, async () =>
      started.stdout().includes(`${name} is owned by`) ? true : undefined,
    );
    return started;
  };

  it('answers as the desktop services do and notes each call', async () => {
    const { env, desktop } = await start(everything);
    const login1 = ['org.freedesktop.login1', '/org/freedesktop/login1'] as const;
    const session = "(objectpath '/org/freedesktop/login1/session/_31',)\n";
    expect(await call(env, ...login1, 'org.freedesktop.login1.Manager.GetSession', '1')).toBe(session);
    expect(await call(env, ...login1, 'org.freedesktop.login1.Manager.GetSessionByPID', '4242')).toBe(session);
    await expect(call(env, ...login1, 'org.freedesktop.login1.Manager.GetSession', '2')).rejects.toThrow(
      /NoSuchSession/,
    );
    const monitorPath = ['org.gnome.Mutter.IdleMonitor', '/org/gnome/Mutter/IdleMonitor/Core'] as const;
    expect(await call(env, ...monitorPath, 'org.gnome.Mutter.IdleMonitor.AddIdleWatch', '60000')).toBe('(uint32 1,)\n');
    await desktop.idle(61_000);
    expect(await call(env, ...monitorPath, 'org.gnome.Mutter.IdleMonitor.GetIdletime')).toBe('(uint64 61000,)\n');
    await desktop.input();
    expect(await call(env, ...monitorPath, 'org.gnome.Mutter.IdleMonitor.GetIdletime')).toBe('(uint64 0,)\n');

    // Other clients on the shared session bus may call too (the accessibility bus's launcher greets
    // every session manager that appears): only the calls made here are compared.
    const madeHere = desktop.calls().filter(({ call }) => /^org\.(freedesktop\.login1|gnome\.Mutter)\./.test(call));
    expect(madeHere.slice(0, 4)).toEqual([
      { call: 'org.freedesktop.login1.Manager.GetSession', args: "('1',)" },
      { call: 'org.freedesktop.login1.Manager.GetSessionByPID', args: '(uint32 4242,)' },
      { call: 'org.freedesktop.login1.Manager.GetSession', args: "('2',)" },
      { call: 'org.gnome.Mutter.IdleMonitor.AddIdleWatch', args: '(uint64 60000,)' },
    ]);
  });

  // The state a change leaves, as a client reads it: `method` on `path`, answering `answer`.
  interface State {
    path: string;
    method: string;
    args?: string[];
    answer: string;
  }
  const property = (path: string, iface: string, name: string, answer: string): State => ({
    path,
    method: 'org.freedesktop.DBus.Properties.Get',
    args: [iface, name],
    answer,
  });

  it('puts each change on the bus as the service signals it, and answers the new state', async () => {
    const { env, desktop } = await start(everything);
    const cases: { change: () => Promise<void>; name: string; signal: string; state?: State }[] = [
      {
        change: () => desktop.sleep(),
        name: 'org.freedesktop.login1',
        signal: '/org/freedesktop/login1: org.freedesktop.login1.Manager.PrepareForSleep (true,)',
      },
      {
        change: () => desktop.wake(),
        name: 'org.freedesktop.login1',
        signal: '/org/freedesktop/login1: org.freedesktop.login1.Manager.PrepareForSleep (false,)',
      },
      {
        change: () => desktop.lock(),
        name: 'org.freedesktop.login1',
        signal: '/org/freedesktop/login1/session/_31: org.freedesktop.login1.Session.Lock ()',
      },
      {
        change: () => desktop.lockedHint(true),
        name: 'org.freedesktop.login1',
        signal:
          "/org/freedesktop/login1/session/_31: org.freedesktop.DBus.Properties.PropertiesChanged ('org.freedesktop.login1.Session', {'LockedHint': <true>}, @as [])",
        state: property(
          '/org/freedesktop/login1/session/_31',
          'org.freedesktop.login1.Session',
          'LockedHint',
          '(<true>,)',
        ),
      },
      {
        change: () => desktop.screenSaver('freedesktop', true),
        name: 'org.freedesktop.ScreenSaver',
        signal: '/org/freedesktop/ScreenSaver: org.freedesktop.ScreenSaver.ActiveChanged (true,)',
        state: {
          path: '/org/freedesktop/ScreenSaver',
          method: 'org.freedesktop.ScreenSaver.GetActive',
          answer: '(true,)',
        },
      },
      {
        change: () => desktop.screenSaver('gnome', true),
        name: 'org.gnome.ScreenSaver',
        signal: '/org/gnome/ScreenSaver: org.gnome.ScreenSaver.ActiveChanged (true,)',
        state: { path: '/org/gnome/ScreenSaver', method: 'org.gnome.ScreenSaver.GetActive', answer: '(true,)' },
      },
      {
        change: () => desktop.inhibitedActions(INHIBIT_IDLE),
        name: 'org.gnome.SessionManager',
        signal:
          "/org/gnome/SessionManager: org.freedesktop.DBus.Properties.PropertiesChanged ('org.gnome.SessionManager', {'InhibitedActions': <uint32 8>}, @as [])",
        state: property('/org/gnome/SessionManager', 'org.gnome.SessionManager', 'InhibitedActions', '(<uint32 8>,)'),
      },
      {
        change: () => desktop.powerInhibit(true),
        name: 'org.freedesktop.PowerManagement.Inhibit',
        signal:
          '/org/freedesktop/PowerManagement/Inhibit: org.freedesktop.PowerManagement.Inhibit.HasInhibitChanged (true,)',
        state: {
          path: '/org/freedesktop/PowerManagement/Inhibit',
          method: 'org.freedesktop.PowerManagement.Inhibit.HasInhibit',
          answer: '(true,)',
        },
      },
    ];
    const monitorOf = new Map<string, RunningProcess>();
    for (const { name } of cases) if (!monitorOf.has(name)) monitorOf.set(name, await monitor(env, name));

    for (const { change, name, signal, state } of cases) {
      await change();
      const seen = monitorOf.get(name)!;
      await waitWhileRunning(seen, signal, async () => (seen.stdout().includes(signal) ? true : undefined));
      if (state)
        expect(await call(env, name, state.path, state.method, ...(state.args ?? []))).toBe(`${state.answer}\n`);
    }
  });

  it('refuses a change of a service it does not serve, or one it does not know', async () => {
    const { desktop } = await start(['mutter-idle']);
    await expect(desktop.sleep()).rejects.toThrow('the fake desktop refused "sleep": login1 is not served');
    await expect(desktop.screenSaver('gnome', true)).rejects.toThrow('gnome-screensaver is not served');
    await desktop.idle(5000);
    await expect(desktop.idle(1000)).rejects.toThrow('the idle time only grows until the next input');
  });
});
