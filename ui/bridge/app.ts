import { invoke } from './invoke';

export type AppTheme = 'dark' | 'light';

/** The application's version text, from the host's compiled-in configuration. */
export function getVersion(): Promise<string> {
  return invoke<string>('plugin:app|version');
}

export function getName(): Promise<string> {
  return invoke<string>('plugin:app|name');
}

export function getIdentifier(): Promise<string> {
  return invoke<string>('plugin:app|identifier');
}

/** Asks the host to draw its native window parts in the given theme. */
export async function setAppTheme(theme: AppTheme): Promise<void> {
  await invoke('plugin:app|set_app_theme', { theme });
}

/** An image as the host hands it over: its size and its pixels, four bytes (RGBA) each. */
export interface HostImage {
  width: number;
  height: number;
  rgba: number[];
}

/** The window icon compiled into the host, or null when it has none. */
export function getDefaultWindowIcon(): Promise<HostImage | null> {
  return invoke<HostImage | null>('plugin:app|default_window_icon');
}
