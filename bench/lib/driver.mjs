// What the CPU benchmarks share: waiting, short commands, the app's X window, and the few
// WebDriver requests a scenario needs (launch the app, find a button, click it, read a text, run
// a script in the page).
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { processesIn, sleep } from './processes.mjs';

export async function waitFor(what, probe, timeoutMs = 30_000) {
  for (const deadline = Date.now() + timeoutMs; Date.now() < deadline; await sleep(100)) {
    const value = await probe().catch(() => undefined);
    if (value !== undefined) return value;
  }
  throw new Error(`timed out waiting for ${what}`);
}

export function run(command, args, env = process.env) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { env, stdio: ['ignore', 'pipe', 'ignore'] });
    let output = '';
    child.stdout.on('data', (chunk) => (output += chunk));
    child.on('error', reject);
    child.on('exit', (code) => (code === 0 ? resolve(output.trim()) : reject(new Error(`${command} ${args.join(' ')}: status ${code}`))));
  });
}

/** The X window of the viewable top-level window named exactly `title`. */
export const findWindow = (title) => waitFor(`a window named "${title}"`, async () => (await run('xdotool', ['search', '--onlyvisible', '--name', `^${title}$`])).split('\n')[0] || undefined);

export function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer().on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

export async function webDriver(base, method, path, body) {
  const response = await fetch(`${base}${path}`, {
    method,
    headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const { value } = await response.json();
  if (!response.ok) throw new Error(`${method} ${path}: ${value?.error}: ${value?.message}`);
  return value;
}
const elementKey = 'element-6066-11e4-a52e-4f735466cecf';
const findElement = async (session, xpath) => (await webDriver(session, 'POST', '/element', { using: 'xpath', value: xpath }))[elementKey];
const timerText = async (session) => webDriver(session, 'GET', `/element/${await findElement(session, "//*[@role='timer']")}/text`);
const secondsOf = (text) => text.split(':').reduce((total, part) => total * 60 + Number(part), 0);

/**
 * Stillwander launched through WebKitWebDriver in `home`, on its main layout (its Start button
 * shown). `own()` lists the processes of the home that are not the app's (the driver).
 */
export async function startDrivenApp(home, appBinary) {
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], { env: home.env, stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}`;
  try {
    await waitFor('WebKitWebDriver to answer', () => webDriver(base, 'GET', '/status'));
    const capabilities = { alwaysMatch: { 'webkitgtk:browserOptions': { binary: appBinary, args: [] } } };
    const { sessionId } = await webDriver(base, 'POST', '/session', { capabilities });
    const session = `${base}/session/${sessionId}`;
    const start = await waitFor('the Start button', () => findElement(session, "//button[normalize-space()='Start']"));
    return {
      title: 'Stillwander',
      // The driver runs in the same home (it hands its environment to the app) but is not the app.
      own: () => [driver.pid],
      // A person pressing Start also tells the X server they are at the computer, which the app
      // watches while a phase runs; WebDriver's click is no X input, so a move of the mouse goes first.
      clickStart: async () => {
        await run('xdotool', ['mousemove_relative', '--', '1', '1'], home.env);
        return webDriver(session, 'POST', `/element/${start}/click`, {});
      },
      timeLeft: async () => secondsOf(await timerText(session)),
      /** Runs `script` in the page (WebDriver's execute/sync) and answers its result. */
      execute: (script, args = []) => webDriver(session, 'POST', '/execute/sync', { script, args }),
      stop: async () => {
        await webDriver(session, 'DELETE', '').catch(() => undefined);
        driver.kill('SIGTERM');
      },
    };
  } catch (error) {
    driver.kill('SIGTERM');
    throw error;
  }
}

/** Stops `program` and waits until no process of `home` runs any more. */
export async function stopAndWait(home, program) {
  await program.stop();
  await waitFor('the processes of the run to end', async () => (processesIn(home).length === 0 ? true : undefined), 15_000).catch(() => {
    for (const pid of processesIn(home)) process.kill(pid, 'SIGKILL');
  });
}
