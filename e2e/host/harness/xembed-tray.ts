// A real XEmbed system tray on the test's display: Debian's trayer, which owns the screen's
// _NET_SYSTEM_TRAY selection and embeds the icons that dock with it in its panel window.
// Ending it takes the tray away from the display.
import { run, startProcess, type RunningProcess } from '../../shared/processes';
import { waitFor } from '../../shared/wait';

export class XembedTray {
  private constructor(
    private readonly process: RunningProcess,
    private readonly env: NodeJS.ProcessEnv,
  ) {}

  /** Starts the tray; resolves once its panel window is on the display. */
  static async start(env: NodeJS.ProcessEnv): Promise<XembedTray> {
    const tray = new XembedTray(startProcess('trayer', ['--SetDockType', 'false'], { env }), env);
    await tray.panel().catch(async (error: unknown) => {
      await tray.end();
      throw error;
    });
    return tray;
  }

  /** Waits until the panel holds an icon of the window class `instance`. */
  async waitForIcon(instance: string): Promise<void> {
    const panel = await this.panel();
    await waitFor(`an icon of ${instance} embedded in the XEmbed tray`, async () => {
      const tree = await run('xwininfo', ['-id', panel, '-tree'], this.env);
      return tree.includes(`("${instance}" `) ? true : undefined;
    });
  }

  end(): Promise<void> {
    return this.process.end();
  }

  private panel(): Promise<string> {
    return waitFor('the XEmbed tray panel', async () => {
      // trayer's panel window is the one of instance "panel" (class "trayer"). xdotool exits 1
      // while nothing matches, which waitFor treats as "not yet".
      const found = await run('xdotool', ['search', '--classname', '^panel$'], this.env);
      return found.split('\n').find(Boolean);
    });
  }
}
