// Two ways to start the real executable in a scratch home: directly (as a user's desktop would),
// or through WebKitWebDriver, which lets a test read the page and make bridge calls in it.
// Either way the app and the web and network processes it starts share one session, which is
// ended and waited for as a whole before the test may remove the home they write into.
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { startProcess, type RunningProcess } from '../../shared/processes';
import { waitFor } from '../../shared/wait';
import { appBinary, exitRecorder } from './paths';
import type { ScratchHome } from './scratch-home';
import { WebDriverServer, WebDriverSession } from './webdriver';

function requireBuild(binary = appBinary): void {
  if (!existsSync(binary)) throw new Error(`${binary} is missing: build it with cmake --build build/release`);
}

/** The app as its own session leader; `end()` waits for its web processes too. */
export function startApp(home: ScratchHome, args: string[] = []): RunningProcess {
  requireBuild();
  return startProcess(appBinary, args, { env: home.env });
}

export class DrivenApp {
  private constructor(
    readonly session: WebDriverSession,
    private readonly driver: WebDriverServer,
    private readonly pidFile: string,
    private readonly exitFile: string,
  ) {}

  /** `binary`: another build of the app, or a copy of one elsewhere. */
  static async start(home: ScratchHome, args: string[] = [], binary = appBinary): Promise<DrivenApp> {
    requireBuild(binary);
    const pidFile = join(home.root, 'app.pid');
    const exitFile = join(home.root, 'app.exit');
    const driver = await WebDriverServer.start({
      ...home.env,
      STILLWANDER_E2E_BINARY: binary,
      STILLWANDER_E2E_PID_FILE: pidFile,
      STILLWANDER_E2E_EXIT_FILE: exitFile,
    });
    try {
      const session = await WebDriverSession.create(driver, exitRecorder, args);
      return new DrivenApp(session, driver, pidFile, exitFile);
    } catch (error) {
      await driver.end();
      throw new Error(`${String(error)}\n--- driver and app output ---\n${driver.output()}`, { cause: error });
    }
  }

  pid(): number {
    return Number(readFileSync(this.pidFile, 'utf8'));
  }

  /** The app's exit status once it has ended on its own (128 + n for signal n). */
  exitStatus(timeoutMs = 10_000): Promise<number> {
    return waitFor(
      'the app to end',
      async () => (existsSync(this.exitFile) ? Number(readFileSync(this.exitFile, 'utf8')) : undefined),
      timeoutMs,
    );
  }

  output(): string {
    return this.driver.output();
  }

  /**
   * Ends the WebDriver session, then the driver's whole process session: the driver, the exit
   * recorder, the app and its web processes, whatever state they are in. Resolves once none of
   * them runs any more.
   */
  async close(): Promise<void> {
    await this.session.delete().catch(() => undefined);
    await this.driver.end();
  }
}
