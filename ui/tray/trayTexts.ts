import { formatTime } from '../components/formatTime';
import type { MenuItem, TooltipCountdown } from '../bridge';
import type { TimerStatus } from './TimerStatus';

export const TRAY_TITLE = 'Stillwander';
export const READY_TOOLTIP = 'Stillwander - Ready';
export const BREAK_WAITING_TOOLTIP = 'Break waiting';

export const MENU_IDS = {
  START_PAUSE: 'start-pause',
  SKIP_BREAK: 'skip-break',
  OPEN_WINDOW: 'open-window',
  QUIT: 'quit',
} as const;

const phaseName = (status: TimerStatus) => (status.isBreak ? 'Break' : 'Focus');

/** The tray's tooltip for a status as the host counts it down: "Focus - ", the time, " left". */
export function tooltipCountdown(status: TimerStatus): TooltipCountdown {
  return { prefix: `${phaseName(status)} - `, seconds: status.timeLeft, suffix: ' left' };
}

/** The tray's tooltip for a status, e.g. "Focus - 24:59 left", or "Break waiting" while one is due. */
export function formatTooltip(status: TimerStatus): string {
  if (status.isBreakWaiting) return BREAK_WAITING_TOOLTIP;
  const { prefix, seconds, suffix } = tooltipCountdown(status);
  return `${prefix}${formatTime(seconds)}${suffix}`;
}

/** The page title of the browser build, e.g. "🧐 Focus - 24:59 - Stillwander". */
export function formatPageTitle(status: TimerStatus): string {
  const sign = status.isPaused ? '⏸️' : status.isBreak ? '☕' : '🧐';
  return `${sign} ${phaseName(status)} - ${formatTime(status.timeLeft)} - ${TRAY_TITLE}`;
}

/**
 * The tray menu's entries for a status; without one (before the session has published any),
 * those of a paused focus phase, which is how every session starts.
 */
export function trayMenuItems(status: TimerStatus | null): MenuItem[] {
  const running = status !== null && !status.isPaused;
  return [
    { id: MENU_IDS.START_PAUSE, text: running ? 'Pause' : 'Start' },
    ...(status?.isBreak ? [{ id: MENU_IDS.SKIP_BREAK, text: 'Skip Break' }] : []),
    { id: MENU_IDS.OPEN_WINDOW, text: 'Open' },
    { id: MENU_IDS.QUIT, text: 'Quit' },
  ];
}
