import { INVOKE_EVENT, MESSAGE_EVENT, REPLY_EVENT } from '../bridge/transport';

/** Answers one command; throwing (an Error or a text) makes the call fail with that text. */
export type FakeCommand = (args: Record<string, unknown>) => unknown;

export interface RecordedCall {
  cmd: string;
  args: Record<string, unknown>;
}

/**
 * A stand-in for the native host and its relay, for unit tests of code that uses the bridge.
 * It answers the commands it was given, keeps the host's event registrations (so `emit` reaches
 * only names the page listens to) and fails loudly on any other command: the call is rejected
 * and the test fails when the fake host is removed after it.
 */
export class FakeHost {
  readonly calls: RecordedCall[] = [];
  readonly #commands = new Map<string, FakeCommand>();
  readonly #listened = new Set<string>();
  readonly #unexpected: RecordedCall[] = [];
  readonly #relay = (event: Event) => this.#receive((event as CustomEvent<string>).detail);

  constructor(commands: Record<string, FakeCommand>) {
    this.#commands.set('plugin:event|listen', ({ event }) => void this.#listened.add(String(event)));
    this.#commands.set('plugin:event|unlisten', ({ event }) => void this.#listened.delete(String(event)));
    this.#commands.set('plugin:event|emit', ({ event, payload }) => this.emit(String(event), payload));
    for (const [cmd, command] of Object.entries(commands)) this.#commands.set(cmd, command);
    window.__STILLWANDER_HOST__ = true;
    document.addEventListener(INVOKE_EVENT, this.#relay);
  }

  /** Adds or replaces the answer to one command. */
  handle(cmd: string, command: FakeCommand): void {
    this.#commands.set(cmd, command);
  }

  /**
   * Holds back the answers to `cmd` (which must be answered already) until the returned function
   * is called; the held calls are then answered in order, and later ones at once.
   */
  holdAnswers(cmd: string): () => void {
    const command = this.#commands.get(cmd);
    if (!command) throw new Error(`No answer to hold back for ${cmd}`);
    const held: Array<() => void> = [];
    this.#commands.set(
      cmd,
      (args) =>
        new Promise((resolve, reject) =>
          held.push(() => {
            try {
              resolve(command(args));
            } catch (error) {
              reject(error);
            }
          }),
        ),
    );
    return () => {
      this.#commands.set(cmd, command);
      held.splice(0).forEach((answer) => answer());
    };
  }

  callsTo(cmd: string): Array<Record<string, unknown>> {
    return this.calls.filter((call) => call.cmd === cmd).map((call) => call.args);
  }

  isListening(event: string): boolean {
    return this.#listened.has(event);
  }

  /** Delivers an event the way the host does: only when the page has registered its name. */
  emit(event: string, payload: unknown = null): void {
    if (!this.#listened.has(event)) return;
    document.dispatchEvent(new CustomEvent(MESSAGE_EVENT, { detail: JSON.stringify({ event, payload }) }));
  }

  /** Sends on a channel the page passed as an argument ("__CHANNEL__:<id>") or by its id. */
  sendToChannel(channel: unknown, message: unknown): void {
    const id = typeof channel === 'number' ? channel : Number(String(channel).replace(/^__CHANNEL__:/, ''));
    document.dispatchEvent(new CustomEvent(MESSAGE_EVENT, { detail: JSON.stringify({ channel: id, message }) }));
  }

  /** Detaches the fake; throws when the code under test called a command nobody expected. */
  remove(): void {
    document.removeEventListener(INVOKE_EVENT, this.#relay);
    delete window.__STILLWANDER_HOST__;
    if (this.#unexpected.length > 0) {
      const list = this.#unexpected.map((call) => `${call.cmd} ${JSON.stringify(call.args)}`).join('\n  ');
      throw new Error(`The code under test called host commands the test did not expect:\n  ${list}`);
    }
  }

  async #receive(detail: string): Promise<void> {
    const { id, cmd, args } = JSON.parse(detail) as { id: number; cmd: string; args: Record<string, unknown> };
    this.calls.push({ cmd, args });
    // Answered on a later turn, as the real relay does after the host's round trip.
    await Promise.resolve();
    const command = this.#commands.get(cmd);
    let reply: Record<string, unknown>;
    if (!command) {
      this.#unexpected.push({ cmd, args });
      reply = { id, ok: false, error: `Unexpected host command in test: ${cmd}` };
    } else {
      try {
        reply = { id, ok: true, value: (await command(args)) ?? null };
      } catch (error) {
        reply = { id, ok: false, error: error instanceof Error ? error.message : String(error) };
      }
    }
    document.dispatchEvent(new CustomEvent(REPLY_EVENT, { detail: JSON.stringify(reply) }));
  }
}

let installed: FakeHost | null = null;

/** Puts a fake host in place for the current test; it is removed (and checked) after the test. */
export function installFakeHost(commands: Record<string, FakeCommand> = {}): FakeHost {
  removeFakeHost();
  installed = new FakeHost(commands);
  return installed;
}

/** Called after every test by the test set-up. */
export function removeFakeHost(): void {
  const host = installed;
  installed = null;
  host?.remove();
}
