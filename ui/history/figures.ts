import type { HistoryBreakType, HistorySummaryRow } from '../bridge';
import { addDays, dayKey } from './localDays';

/** The body areas a break is for, in the order the page shows them. */
export const BODY_AREAS: readonly HistoryBreakType[] = ['back', 'wrist', 'eyes'];

export type ByArea = Record<HistoryBreakType, number>;

/** One day of the chart: the breaks taken and skipped, per body area. */
export interface DayFigures {
  /** The local date, YYYY-MM-DD. */
  day: string;
  taken: ByArea;
  skipped: ByArea;
}

export interface TodayFigures {
  taken: number;
  skipped: number;
  snoozed: number;
  focusMinutes: number;
}

const noBreaks = (): ByArea => ({ back: 0, wrist: 0, eyes: 0 });

/** The breaks of every body area together. */
export const allAreas = (byArea: ByArea): number => BODY_AREAS.reduce((sum, area) => sum + byArea[area], 0);

/** A break counts as taken when it ran out, or when time away counted as one. */
const isTaken = ({ what }: HistorySummaryRow) => what === 'break-completed' || what === 'natural-break';

const countOf = (rows: HistorySummaryRow[], test: (row: HistorySummaryRow) => boolean) =>
  rows.filter(test).reduce((sum, row) => sum + row.count, 0);

/** What the day `day` (YYYY-MM-DD) holds: breaks taken, skipped and snoozed, and whole minutes of focus. */
export function todayFigures(rows: HistorySummaryRow[], day: string): TodayFigures {
  const today = rows.filter((row) => row.bucket === day);
  const focus = today.filter(({ what }) => what === 'focus-completed' || what === 'focus-cancelled');
  return {
    taken: countOf(today, isTaken),
    skipped: countOf(today, ({ what }) => what === 'break-skipped'),
    snoozed: countOf(today, ({ what }) => what === 'break-snoozed'),
    focusMinutes: Math.round(focus.reduce((sum, row) => sum + row.minutes, 0)),
  };
}

/** The breaks taken and skipped on each of `days`, in their order; a day without rows has none. */
export function dayFigures(rows: HistorySummaryRow[], days: Date[]): DayFigures[] {
  const byDay = new Map(days.map((date) => [dayKey(date), { taken: noBreaks(), skipped: noBreaks() }]));
  for (const row of rows) {
    const figures = byDay.get(row.bucket);
    if (!figures || !row.breakType) continue;
    if (isTaken(row)) figures.taken[row.breakType] += row.count;
    else if (row.what === 'break-skipped') figures.skipped[row.breakType] += row.count;
  }
  return [...byDay].map(([day, figures]) => ({ day, ...figures }));
}

/** The days (YYYY-MM-DD) on which at least one break was taken. */
export const daysWithBreaks = (rows: HistorySummaryRow[]): Set<string> =>
  new Set(rows.filter((row) => isTaken(row) && row.count > 0).map((row) => row.bucket));

/**
 * The run of days in a row with a break taken that ends today, or yesterday while today has none
 * yet (today is not over): its length, and its first day (null for no run).
 */
export function streakOf(breakDays: Set<string>, today: Date): { days: number; since: Date | null } {
  let day = breakDays.has(dayKey(today)) ? today : addDays(today, -1);
  let days = 0;
  while (breakDays.has(dayKey(day))) {
    days += 1;
    day = addDays(day, -1);
  }
  return { days, since: days > 0 ? addDays(day, 1) : null };
}
