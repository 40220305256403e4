// What the history page asks of the host, and how the answers are checked. Kept apart from the
// recording, which the timer needs from the start: this loads with the page.
import { fieldsOf } from './fields';
import type { HistoryBreakType, HistoryExport, HistorySummary, HistorySummaryRow, HistoryWhat } from './history';
import { invoke } from './invoke';

const HISTORY_WHATS: readonly HistoryWhat[] = [
  'focus-completed',
  'focus-cancelled',
  'break-started',
  'break-completed',
  'break-skipped',
  'break-snoozed',
  'natural-break',
];
const BREAK_TYPES: readonly unknown[] = ['back', 'wrist', 'eyes'] satisfies HistoryBreakType[];
const FOCUS_EVENTS: readonly unknown[] = ['focus-completed', 'focus-cancelled'] satisfies HistoryWhat[];

/** The host never sends more than a few per day, kind and type over at most 800 days. */
const MOST_ROWS = 800 * HISTORY_WHATS.length * BREAK_TYPES.length;
const BUCKET = /^\d{4}-\d{2}-\d{2}$/;
const MOVED_ASIDE = /^history\.sqlite3\.corrupt-[\w.-]{1,64}$/;

const isCount = (value: unknown): value is number => Number.isSafeInteger(value) && (value as number) >= 0;
const isMinutes = (value: unknown): value is number =>
  typeof value === 'number' && Number.isFinite(value) && value >= 0;

function readRow(value: unknown): HistorySummaryRow | null {
  const fields = fieldsOf(value);
  if (!fields) return null;
  const { bucket, what, breakType, count, minutes } = fields;
  if (typeof bucket !== 'string' || !BUCKET.test(bucket)) return null;
  if (!HISTORY_WHATS.includes(what as HistoryWhat) || !isCount(count) || !isMinutes(minutes)) return null;
  // Focus events have no break type; the others always have one.
  const typed = FOCUS_EVENTS.includes(what) ? breakType === null : BREAK_TYPES.includes(breakType);
  if (!typed) return null;
  return { bucket, what: what as HistoryWhat, breakType: breakType as HistoryBreakType | null, count, minutes };
}

/** The host's summary, or null when any part of it is not what the contract says. */
export function readHistorySummary(answer: unknown): HistorySummary | null {
  const fields = fieldsOf(answer);
  if (!fields || !Array.isArray(fields.rows) || fields.rows.length > MOST_ROWS) return null;
  const { movedAside } = fields;
  if (movedAside !== null && (typeof movedAside !== 'string' || !MOVED_ASIDE.test(movedAside))) return null;
  const rows: HistorySummaryRow[] = [];
  for (const value of fields.rows) {
    const row = readRow(value);
    if (!row) return null;
    rows.push(row);
  }
  return { rows, movedAside };
}

/** The host's answer to an export, or null when it is neither of the two it may give. */
export function readHistoryExport(answer: unknown): HistoryExport | null {
  const fields = fieldsOf(answer);
  if (fields?.saved === false) return { saved: false };
  if (fields?.saved === true && isCount(fields.rows)) return { saved: true, rows: fields.rows };
  return null;
}

/**
 * Counts and minutes per local day or week of the events from `from` (inclusive) to `to`
 * (exclusive), in milliseconds since the epoch; the host takes at most 800 days at once. Rejects
 * with the host's reason, or when its answer is malformed.
 */
export async function getHistorySummary(from: number, to: number, bucket: 'day' | 'week'): Promise<HistorySummary> {
  const answer = await invoke('plugin:history|summary', { from, to, bucket });
  const summary = readHistorySummary(answer);
  if (!summary) {
    console.warn('Ignored a malformed history summary:', answer);
    throw new Error('History could not be read: the desktop app gave an answer this page does not understand');
  }
  return summary;
}

/** Deletes every recorded event. */
export async function clearHistory(): Promise<void> {
  await invoke('plugin:history|clear');
}

/** Asks where to save the history in the desktop's save dialog and writes it there as CSV. */
export async function exportHistory(): Promise<HistoryExport> {
  const answer = await invoke('plugin:history|export');
  const result = readHistoryExport(answer);
  if (!result) {
    console.warn('Ignored a malformed history export answer:', answer);
    throw new Error('History could not be exported: the desktop app gave an answer this page does not understand');
  }
  return result;
}
