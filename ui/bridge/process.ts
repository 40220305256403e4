import { invoke } from './invoke';

/** Asks the host to end the program with `code`. */
export async function exitProcess(code: number): Promise<void> {
  await invoke('plugin:process|exit', { code });
}
