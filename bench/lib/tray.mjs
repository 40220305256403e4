// The tests' tray watcher (a panel that has registered) and Stillwander started in it as a user
// starts it: no WebDriver, whose automation session costs the web process more than the app
// itself. Its Start is pressed in the tray's menu, as a user would.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { run, waitFor } from './driver.mjs';

const repo = new URL('../..', import.meta.url).pathname;
const watcherBinary = join(repo, 'build/release/stillwander-fake-status-notifier-watcher');

/** The watcher, once it has registered on the session bus. */
export async function startTrayWatcher() {
  if (!existsSync(watcherBinary)) throw new Error(`${watcherBinary} is missing`);
  const child = spawn(watcherBinary, [], { stdio: ['ignore', 'pipe', 'ignore'] });
  let output = '';
  child.stdout.on('data', (chunk) => (output += chunk));
  const call = (method, ...args) =>
    run('gdbus', ['call', '--session', '--dest', 'org.kde.StatusNotifierWatcher', '--object-path', '/StatusNotifierWatcher',
      '--method', `org.stillwander.TestWatcher.${method}`, ...args]);
  const watcher = {
    /** How much the watcher has printed so far: what it prints later is about what came later. */
    mark: () => output.length,
    /** Whether an item registered after `mark`. */
    registeredSince: (mark) => output.slice(mark).split('\n').some((line) => line.startsWith('{"item"')),
    /** What the panel shows of the newest item: its title, label and menu. */
    async snapshot() {
      const before = output.length;
      await call('Snapshot');
      const line = await waitFor('the panel snapshot', async () => output.slice(before).split('\n').find((text) => text.startsWith('{"snapshot"')));
      return JSON.parse(line).snapshot;
    },
    click: (label) => call('Click', label),
    stop: () => child.kill('SIGTERM'),
  };
  await waitFor('the tray watcher', async () => (output.startsWith('ready\n') ? true : undefined));
  return watcher;
}

const secondsOf = (text) => text.split(':').reduce((total, part) => total * 60 + Number(part), 0);

/** Stillwander started in `home`, its tray icon registered with `watcher`. */
export async function startAppAsUser(binary, home, watcher) {
  const mark = watcher.mark();
  const child = spawn(binary, [], { env: home.env, stdio: 'ignore' });
  const app = {
    title: 'Stillwander',
    own: () => [],
    stop: async () => child.kill('SIGTERM'),
    /** The focus's seconds left, as the tray's label shows them. */
    async timeLeft() {
      const { label } = await watcher.snapshot();
      const left = /^Focus - (\d+:\d\d) left$/.exec(label);
      if (!left) throw new Error(`the tray shows "${label}", not a focus counting down`);
      return secondsOf(left[1]);
    },
    async pressStart() {
      // Moving the mouse tells the X server someone is at the computer, which a running focus watches.
      await run('xdotool', ['mousemove_relative', '--', '1', '1'], home.env);
      const offersPause = async () => ((await watcher.snapshot()).menu.some(({ label, visible }) => visible && label === 'Pause') ? true : undefined);
      // A click that comes before the session has taken over the tray's menu does nothing: it is
      // made again, but only after the last one had time to show.
      await waitFor('a focus running', async () => {
        await watcher.click('Start').catch(() => undefined);
        return waitFor('Pause in the tray menu', offersPause, 2000).catch(() => undefined);
      });
    },
  };
  try {
    await waitFor('the tray icon', async () => (watcher.registeredSince(mark) ? true : undefined));
  } catch (error) {
    child.kill('SIGTERM');
    throw error;
  }
  return app;
}
