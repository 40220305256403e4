import { invoke } from './invoke';

/** Whether the program is registered to start when the user logs in, and that start is allowed. */
export async function checkAutostart(): Promise<boolean> {
  return (await invoke<boolean>('plugin:autostart|is_enabled')) === true;
}

/** Registers the program to start at login; rejects with the system's reason when it can't. */
export async function enableAutostart(): Promise<void> {
  await invoke('plugin:autostart|enable');
}

/** Removes the program's start at login; rejects with the system's reason when it can't. */
export async function disableAutostart(): Promise<void> {
  await invoke('plugin:autostart|disable');
}
