// The test's own notification server on the private bus: every Notify call it received, and a
// way to make it report a pressed button as the desktop's server would.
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

  static async start(env: NodeJS.ProcessEnv): Promise<NotificationServer> {
    const process = startProcess(fakeNotificationServer, [], { env });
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

  /** Emits ActionInvoked(id, key) and returns once the signal is on the bus. */
  async invokeAction(id: number, key: string): Promise<void> {
    await this.callTestMethod('InvokeAction', [String(id), key]);
  }

  /** How later Notify calls are answered: with an id, with a D-Bus error, or never. */
  async answerNotify(answer: 'id' | 'error' | 'never'): Promise<void> {
    await this.callTestMethod('SetNotifyAnswer', [answer]);
  }

  end(): Promise<void> {
    return this.process.end();
  }

  private async callTestMethod(method: string, args: string[]): Promise<void> {
    const destination = ['--dest', 'org.freedesktop.Notifications', '--object-path', '/org/freedesktop/Notifications'];
    await run(
      'gdbus',
      ['call', '--session', ...destination, '--method', `org.stillwander.TestServer.${method}`, ...args],
      this.env,
    );
  }
}
