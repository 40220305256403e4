import type { HostImage } from './app';
import type { Channel } from './channel';
import { invoke } from './invoke';
import type { Menu } from './menu';

/** Something that happened to the tray icon itself, e.g. { type: 'DoubleClick' }. */
export interface TrayEvent {
  type: string;
}

export interface TrayIconOptions {
  title: string;
  /** The icon image; null shows the icon without one. */
  icon: HostImage | null;
  /** Whether a left click opens the menu too, not only a right click. */
  menuOnLeftClick: boolean;
  /** Receives the icon's events. */
  events: Channel<TrayEvent>;
}

/** The program's icon in the desktop's tray, held by the host. */
export class TrayIcon {
  private constructor(readonly rid: number) {}

  /** Creates the icon; rejects with the host's text when the desktop session has no tray. */
  static async create({ title, icon, menuOnLeftClick, events }: TrayIconOptions): Promise<TrayIcon> {
    return new TrayIcon(await invoke<number>('plugin:tray|new', { title, icon, menuOnLeftClick, handler: events }));
  }

  async setMenu(menu: Menu): Promise<void> {
    await invoke('plugin:tray|set_menu', { rid: this.rid, menu: menu.rid });
  }

  async setTooltip(tooltip: string): Promise<void> {
    await invoke('plugin:tray|set_tooltip', { rid: this.rid, tooltip });
  }
}
