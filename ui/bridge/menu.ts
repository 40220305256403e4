import type { Channel } from './channel';
import { invoke } from './invoke';

export interface MenuItem {
  id: string;
  text: string;
}

/** What the host sends on a menu's channel when the user chooses one of its entries. */
export interface MenuChoice {
  id: string;
}

/** A native menu held by the host until it is closed. */
export class Menu {
  private constructor(readonly rid: number) {}

  /** Creates a menu of `items`; each choice of an entry arrives on `choices` as its id. */
  static async create(items: MenuItem[], choices: Channel<MenuChoice>): Promise<Menu> {
    return new Menu(await invoke<number>('plugin:menu|new', { items, handler: choices }));
  }

  /** Releases the host's menu; it must no longer be in use. */
  async close(): Promise<void> {
    await invoke('plugin:resources|close', { rid: this.rid });
  }
}
