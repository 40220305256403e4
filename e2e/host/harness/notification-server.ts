// The test's own notification server on the private bus: every Notify call it received, and a
// way to make it report a pressed button as the desktop's server would. And a press forged by
// another program on the bus.
import { run, startProcess, waitWhileRunning, type RunningProcess } from '../../shared/processes';
import { fakeNotificationServer } from './paths';

export interface NotifyRecord {
  id: number;
  notify: {
    app_name: string;
    replaces_id: number;
    app_icon: string;
    summary: string;
    body: string;
    actions: string[];
    hints: Record<string, string>;
    expire_timeout: number;
  };
}

export class NotificationServer {
  private constructor(
    private readonly process: RunningProcess,
    private readonly env: NodeJS.ProcessEnv,
  ) {}

  /** `capabilities`: what GetCapabilities answers; by default those of a server that reads body markup. */
  static async start(env: NodeJS.ProcessEnv, capabilities: string[] = []): Promise<NotificationServer> {
    const process = startProcess(fakeNotificationServer, capabilities, { env });
    await waitWhileRunning(process, 'the notification server to own its name', async () =>
      process.stdout().startsWith('ready\n') ? true : undefined,
    ).catch(async (error: unknown) => {
      await process.end();
      throw error;
    });
    return new NotificationServer(process, env);
  }

  received(): NotifyRecord[] {
    return this.process
      .stdout()
      .split('\n')
      .filter((line) => line.startsWith('{'))
      .map((line) => JSON.parse(line) as NotifyRecord);
  }

  /** How many times a client asked for the server's capabilities. */
  capabilityQuestions(): number {
    return this.process
      .stdout()
      .split('\n')
      .filter((line) => line === 'capabilities asked').length;
  }

  /** The ids a client asked the server to close, in order. */
  closed(): number[] {
    return this.process
      .stdout()
      .split('\n')
      .filter((line) => line.startsWith('closed '))
      .map((line) => Number(line.slice('closed '.length)));
  }

  /** Emits ActionInvoked(id, key) and returns once the signal is on the bus. */
  async invokeAction(id: number, key: string): Promise<void> {
    await this.callTestMethod('InvokeAction', [String(id), key]);
  }

  /** How later Notify calls are answered: with an id, with a D-Bus error, or held (see answerHeld). */
  async answerNotify(answer: 'id' | 'error' | 'hold'): Promise<void> {
    await this.callTestMethod('SetNotifyAnswer', [answer]);
  }

  /** Answers every held Notify call with a new id; resolves with their records. */
  async answerHeld(): Promise<NotifyRecord[]> {
    const before = this.received().length;
    const reply = await this.callTestMethod('AnswerHeld', []); // "(uint32 2,)"
    const count = Number(/(\d+),\)/.exec(reply)?.[1]);
    return waitWhileRunning(this.process, `${count} answered calls on stdout`, async () => {
      const records = this.received().slice(before);
      return records.length >= count ? records : undefined;
    });
  }

  /** Switches the server's Inhibited property (do-not-disturb, as KDE Plasma has it) and tells it. */
  async setInhibited(inhibited: boolean): Promise<void> {
    await this.callTestMethod('SetInhibited', [String(inhibited)]);
  }

  end(): Promise<void> {
    return this.process.end();
  }

  private callTestMethod(method: string, args: string[]): Promise<string> {
    const destination = ['--dest', 'org.freedesktop.Notifications', '--object-path', '/org/freedesktop/Notifications'];
    return run(
      'gdbus',
      ['call', '--session', ...destination, '--method', `org.stillwander.TestServer.${method}`, ...args],
      this.env,
    );
  }
}

/**
 * Emits ActionInvoked(id, key) as the notification server would, but from a connection of its
 * own (gdbus's), and returns once the signal is on the bus.
 */
export async function forgeAction(env: NodeJS.ProcessEnv, id: number, key: string): Promise<void> {
  const signal = ['--object-path', '/org/freedesktop/Notifications', '--signal'];
  await run(
    'gdbus',
    ['emit', '--session', ...signal, 'org.freedesktop.Notifications.ActionInvoked', `uint32 ${id}`, `'${key}'`],
    env,
  );
}
