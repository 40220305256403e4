import { CLOSE_REQUESTED_EVENT, type MenuItem, type TooltipCountdown } from '../bridge';
import { formatTime } from '../components/formatTime';
import { installFakeHost, type FakeHost } from './fakeHost';

export interface FakeMenu {
  rid: number;
  items: MenuItem[];
  /** The channel its choices go to, as the page passed it. */
  handler: string;
  closed: boolean;
}

export interface FakeTray {
  /** The main window as the host's window commands see and change it. */
  window: { visible: boolean; minimized: boolean; destroyed: boolean };
  /** Arguments of every tray icon created. */
  created: Array<Record<string, unknown>>;
  /** Every menu created, oldest first. */
  menus: FakeMenu[];
  /** The menu the tray icon shows, and its tooltip. */
  shown: FakeMenu | null;
  tooltip: string | null;
  /** The countdown the host keeps the tooltip of, if it keeps one (its first text is `tooltip`). */
  countdown: TooltipCountdown | null;
  /** The texts of the shown menu's entries. */
  menuTexts(): string[];
  /** What the user's choice of the entry with `text` in the shown menu sends. */
  choose(text: string): void;
  /** What the host sends for an event of the tray icon itself. */
  sendTrayEvent(type: string): void;
  /** What the host sends when the user asks to close the main window. */
  requestClose(): void;
}

export const DEFAULT_ICON = { width: 1, height: 1, rgba: [0, 128, 255, 255] };

export interface FakeTrayOptions {
  /** The default window icon the host answers with. */
  icon?: unknown;
  /** When given, creating the tray icon fails with this text, as in a session without a tray. */
  trayFailure?: string;
}

const isChannel = (value: unknown) => typeof value === 'string' && /^__CHANNEL__:\d+$/.test(value);

/**
 * Adds the host's tray, menu, window and process commands to `host` (a new fake host when none
 * is given), answering them from a small model of the tray and the main window. Arguments the
 * host would refuse are refused here too.
 */
export function installFakeTrayHost(
  { icon = DEFAULT_ICON, trayFailure }: FakeTrayOptions = {},
  host: FakeHost = installFakeHost(),
): { host: FakeHost; tray: FakeTray } {
  let trayRid: number | null = null;
  let nextRid = 1;
  const menuOf = (rid: unknown) => {
    const menu = tray.menus.find((candidate) => candidate.rid === rid && !candidate.closed);
    if (!menu) throw new Error(`No menu with resource id ${String(rid)}`);
    return menu;
  };
  const checkTray = (rid: unknown) => {
    if (trayRid === null || rid !== trayRid) throw new Error(`No tray with resource id ${String(rid)}`);
  };

  const tray: FakeTray = {
    window: { visible: true, minimized: false, destroyed: false },
    created: [],
    menus: [],
    shown: null,
    tooltip: null,
    countdown: null,
    menuTexts: () => tray.shown?.items.map((item) => item.text) ?? [],
    choose(text) {
      const item = tray.shown?.items.find((candidate) => candidate.text === text);
      if (!tray.shown || !item) throw new Error(`The tray menu has no entry "${text}": ${tray.menuTexts().join(', ')}`);
      host.sendToChannel(tray.shown.handler, { id: item.id });
    },
    sendTrayEvent(type) {
      if (tray.created.length === 0) throw new Error('No tray icon to send an event from');
      host.sendToChannel(tray.created[0].handler, { type });
    },
    requestClose: () => host.emit(CLOSE_REQUESTED_EVENT, { label: 'main' }),
  };

  const windowCommand = (change: (window: FakeTray['window']) => unknown) => (args: Record<string, unknown>) => {
    if (args.label !== 'main') throw new Error(`No window labelled ${String(args.label)}`);
    return change(tray.window);
  };
  const commands: Record<string, (args: Record<string, unknown>) => unknown> = {
    'plugin:app|default_window_icon': () => icon,
    'plugin:tray|new': (args) => {
      if (trayFailure !== undefined) throw new Error(trayFailure);
      if (typeof args.title !== 'string' || typeof args.menuOnLeftClick !== 'boolean' || !isChannel(args.handler)) {
        throw new Error(`Malformed tray arguments: ${JSON.stringify(args)}`);
      }
      tray.created.push(args);
      trayRid = nextRid++;
      return trayRid;
    },
    'plugin:menu|new': ({ items, handler }) => {
      const wellFormed =
        Array.isArray(items) && items.every((item) => typeof item?.id === 'string' && typeof item?.text === 'string');
      if (!wellFormed || !isChannel(handler)) throw new Error(`Malformed menu: ${JSON.stringify({ items, handler })}`);
      tray.menus.push({ rid: nextRid, items, handler: handler as string, closed: false });
      return nextRid++;
    },
    'plugin:tray|set_menu': ({ rid, menu }) => {
      checkTray(rid);
      tray.shown = menuOf(menu);
    },
    'plugin:tray|set_tooltip': ({ rid, tooltip }) => {
      checkTray(rid);
      if (typeof tooltip !== 'string') throw new Error('The tooltip must be a text');
      tray.tooltip = tooltip;
      tray.countdown = null;
    },
    'plugin:tray|set_tooltip_countdown': ({ rid, prefix, seconds, suffix }) => {
      checkTray(rid);
      if (
        typeof prefix !== 'string' ||
        typeof suffix !== 'string' ||
        !Number.isInteger(seconds) ||
        Number(seconds) < 0
      ) {
        throw new Error(`Malformed countdown: ${JSON.stringify({ prefix, seconds, suffix })}`);
      }
      tray.countdown = { prefix, seconds: Number(seconds), suffix };
      tray.tooltip = `${prefix}${formatTime(Number(seconds))}${suffix}`;
    },
    'plugin:resources|close': ({ rid }) => {
      menuOf(rid).closed = true;
    },
    'plugin:window|is_visible': windowCommand((window) => window.visible),
    'plugin:window|is_minimized': windowCommand((window) => window.minimized),
    'plugin:window|show': windowCommand((window) => void (window.visible = true)),
    'plugin:window|hide': windowCommand((window) => void (window.visible = false)),
    'plugin:window|unminimize': windowCommand((window) => void (window.minimized = false)),
    'plugin:window|set_focus': windowCommand(() => null),
    'plugin:window|destroy': windowCommand((window) => void (window.destroyed = true)),
    'plugin:process|exit': () => {
      throw new Error('Command plugin:process|exit not allowed by ACL');
    },
  };
  for (const [cmd, command] of Object.entries(commands)) host.handle(cmd, command);
  return { host, tray };
}
