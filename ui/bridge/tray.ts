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

/** A tooltip the host counts down: `prefix`, the whole `seconds` left as M:SS, `suffix`. */
export interface TooltipCountdown {
  prefix: string;
  seconds: number;
  suffix: string;
}

/** The program's icon in the desktop's tray, held by the host. */
export class TrayIcon {
  private constructor(readonly rid: number) {}

  /**
   * Creates the icon, which shows in whichever tray the desktop has, now or later; rejects with
   * the host's text when it cannot be made.
   */
  static async create({ title, icon, menuOnLeftClick, events }: TrayIconOptions): Promise<TrayIcon> {
    return new TrayIcon(await invoke<number>('plugin:tray|new', { title, icon, menuOnLeftClick, handler: events }));
  }

  async setMenu(menu: Menu): Promise<void> {
    await invoke('plugin:tray|set_menu', { rid: this.rid, menu: menu.rid });
  }

  async setTooltip(tooltip: string): Promise<void> {
    await invoke('plugin:tray|set_tooltip', { rid: this.rid, tooltip });
  }

  /**
   * Has the host count the tooltip down itself, `prefix` + M:SS + `suffix` once a second down to
   * 0:00, until the next tooltip is set.
   */
  async setTooltipCountdown({ prefix, seconds, suffix }: TooltipCountdown): Promise<void> {
    await invoke('plugin:tray|set_tooltip_countdown', { rid: this.rid, prefix, seconds, suffix });
  }
}
