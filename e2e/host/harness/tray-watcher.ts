// The test's own tray on the private bus: a StatusNotifierWatcher with a panel registered, which
// reads the app's tray item (title, label, menu, its properties) and clicks its menu entries as a
// panel would.
// Ending it, or its panel leaving, takes the tray away from the desktop.
import { run, startProcess, waitWhileRunning, type RunningProcess } from '../../shared/processes';
import { waitFor } from '../../shared/wait';
import { fakeStatusNotifierWatcher } from './paths';

export interface TraySnapshot {
  items: number;
  title?: string;
  label?: string;
  /** The title of the item's ToolTip property. */
  tooltip?: string;
  status?: string;
  menu?: { id: number; label: string; visible: boolean }[];
}

/** The labels of the menu entries a panel shows, in order. */
export function visibleLabels(shown: TraySnapshot): string[] {
  return (shown.menu ?? []).filter((entry) => entry.visible).map((entry) => entry.label);
}

export class TrayWatcher {
  private constructor(
    private readonly process: RunningProcess,
    private readonly env: NodeJS.ProcessEnv,
  ) {}

  static async start(env: NodeJS.ProcessEnv): Promise<TrayWatcher> {
    const process = startProcess(fakeStatusNotifierWatcher, [], { env });
    await waitWhileRunning(process, 'the tray watcher to own its name', async () =>
      process.stdout().startsWith('ready\n') ? true : undefined,
    ).catch(async (error: unknown) => {
      await process.end();
      throw error;
    });
    return new TrayWatcher(process, env);
  }

  /** What a panel shows of the newest item now. */
  async snapshot(): Promise<TraySnapshot> {
    const before = this.lines('snapshot').length;
    await this.call('Snapshot');
    return this.lines('snapshot')[before] as TraySnapshot;
  }

  /** Waits until what a panel shows of the newest item passes `check`, and answers it. */
  async waitUntil(what: string, check: (shown: TraySnapshot) => boolean, timeoutMs = 20_000): Promise<TraySnapshot> {
    return waitFor(
      what,
      async () => {
        const shown = await this.snapshot();
        return check(shown) ? shown : undefined;
      },
      timeoutMs,
    );
  }

  /** Chooses the visible menu entry labelled `label`, as a click in the panel does. */
  click(label: string): Promise<void> {
    return this.call('Click', [label]);
  }

  /** Activates the item itself, as a middle click on the icon does. */
  activate(): Promise<void> {
    return this.call('Activate');
  }

  /**
   * Reads the newest item's properties as a panel does, straight from the item:
   * `org.freedesktop.DBus.Properties.<method>` of its StatusNotifierItem interface with `args`.
   * Answers gdbus's text of the reply.
   */
  async readItem(method: 'Get' | 'GetAll', args: string[] = []): Promise<string> {
    const item = this.lines('item').at(-1) as { sender: string; path: string } | undefined;
    if (!item) throw new Error('no item has registered with the tray watcher');
    const destination = ['--dest', item.sender, '--object-path', item.path];
    const call = ['--method', `org.freedesktop.DBus.Properties.${method}`, 'org.kde.StatusNotifierItem', ...args];
    return run('gdbus', ['call', '--session', ...destination, ...call], this.env);
  }

  /** The panel leaves (false) or comes back (true), while the watcher stays. */
  setHost(present: boolean): Promise<void> {
    return this.call('SetHost', [String(present)]);
  }

  end(): Promise<void> {
    return this.process.end();
  }

  private lines(key: string): unknown[] {
    return this.process
      .stdout()
      .split('\n')
      .filter((line) => line.startsWith(`{"${key}"`))
      .map((line) => (JSON.parse(line) as Record<string, unknown>)[key]);
  }

  private async call(method: string, args: string[] = []): Promise<void> {
    const destination = ['--dest', 'org.kde.StatusNotifierWatcher', '--object-path', '/StatusNotifierWatcher'];
    await run(
      'gdbus',
      ['call', '--session', ...destination, '--method', `org.stillwander.TestWatcher.${method}`, ...args],
      this.env,
    );
  }
}
