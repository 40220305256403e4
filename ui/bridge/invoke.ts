import { sendCommand } from './transport';

/** Keyword arguments of a command; values must be JSON (a `Channel` writes itself as its id). */
export type InvokeArgs = Record<string, unknown>;

/**
 * Calls a host command: `plugin:<service>|<command>` for built-in services, plain snake_case for
 * the program's own commands. Resolves with the host's answer; rejects with an Error whose
 * message is the host's failure text, or says that there is no host.
 */
export function invoke<T = unknown>(cmd: string, args: InvokeArgs = {}): Promise<T> {
  return sendCommand(cmd, args) as Promise<T>;
}
