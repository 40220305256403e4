// Two ways to start the real executable in a scratch home: directly (as a user's desktop would),
// or through WebKitWebDriver, which lets a test read the page and make bridge calls in it.
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { appBinary, exitRecorder } from './paths';
import { startProcess, waitFor, type RunningProcess } from './processes';
import type { ScratchHome } from './scratch-home';
import { WebDriverServer, WebDriverSession } from './webdriver';

export function startApp(home: ScratchHome, args: string[] = []): RunningProcess {
  if (!existsSync(appBinary)) throw new Error(`${appBinary} is missing: build it with cmake --build build/release`);
  return startProcess(appBinary, args, home.env);
}

/** Whether `pid` is a live process (a zombie that nobody reaps counts as ended). */
function isRunning(pid: number): boolean {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2)[0] !== 'Z';
  } catch {
    return false;
  }
}

export class DrivenApp {
  private constructor(
    readonly session: WebDriverSession,
    private readonly driver: WebDriverServer,
    private readonly pidFile: string,
    private readonly exitFile: string,
  ) {}

  static async start(home: ScratchHome, args: string[] = []): Promise<DrivenApp> {
    if (!existsSync(appBinary)) throw new Error(`${appBinary} is missing: build it with cmake --build build/release`);
    const pidFile = join(home.root, 'app.pid');
    const exitFile = join(home.root, 'app.exit');
    const driver = await WebDriverServer.start({
      ...home.env,
      STILLWANDER_E2E_BINARY: appBinary,
      STILLWANDER_E2E_PID_FILE: pidFile,
      STILLWANDER_E2E_EXIT_FILE: exitFile,
    });
    try {
      const session = await WebDriverSession.create(driver, exitRecorder, args);
      return new DrivenApp(session, driver, pidFile, exitFile);
    } catch (error) {
      await driver.stop();
      throw new Error(`${String(error)}\n--- driver and app output ---\n${driver.output()}`, { cause: error });
    }
  }

  pid(): number {
    return Number(readFileSync(this.pidFile, 'utf8'));
  }

  /** The app's exit status once it has ended on its own (128 + n for signal n). */
  exitStatus(timeoutMs = 10_000): Promise<number> {
    return waitFor('the app to end', async () => (existsSync(this.exitFile) ? Number(readFileSync(this.exitFile, 'utf8')) : undefined), timeoutMs);
  }

  output(): string {
    return this.driver.output();
  }

  /** Ends the session, the app (if still running) and the driver, whatever state they are in. */
  async close(): Promise<void> {
    await this.session.delete().catch(() => undefined);
    if (existsSync(this.pidFile)) {
      const pid = this.pid();
      if (isRunning(pid)) process.kill(pid, 'SIGTERM');
      await waitFor('the app to end after SIGTERM', async () => (isRunning(pid) ? undefined : true), 10_000).catch(() => {
        if (isRunning(pid)) process.kill(pid, 'SIGKILL');
      });
    }
    await this.driver.stop();
  }
}
