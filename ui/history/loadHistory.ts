import { getHistorySummary } from '../bridge/historyQueries';
import { dayFigures, daysWithBreaks, streakOf, todayFigures, type DayFigures, type TodayFigures } from './figures';
import { addDays, dayKey, daysEndingOn } from './localDays';

/** The days the chart can show, today included. */
export const CHART_DAYS = 30;
/** The host answers for at most this many days at once. */
const MOST_DAYS = 800;
const DAY_MS = 86_400_000;

/** What the page shows, as of one moment. */
export interface HistoryData {
  today: TodayFigures;
  /** The last `CHART_DAYS` days, oldest first: today is the last. */
  days: DayFigures[];
  /** Days in a row with a break taken, up to today (or yesterday, while today has none yet). */
  streak: number;
  /** The name the host gave a damaged history file it moved aside, or null. */
  movedAside: string | null;
  /** Whether nothing at all was recorded in those days. */
  isEmpty: boolean;
}

/**
 * Asks the host for the last `CHART_DAYS` local days by day. Only a streak that goes back to the
 * first of them needs more: then the days before are asked for too, as far back as the host
 * answers at once, which is longer than it keeps anything.
 */
export async function loadHistory(now: Date): Promise<HistoryData> {
  const days = daysEndingOn(now, CHART_DAYS);
  const from = days[0].getTime();
  const to = addDays(now, 1).getTime();
  const recent = await getHistorySummary(from, to, 'day');
  const breakDays = daysWithBreaks(recent.rows);
  let streak = streakOf(breakDays, now);
  let { movedAside } = recent;
  if (streak.since?.getTime() === from) {
    // A day with a change to or from daylight-saving time is an hour longer or shorter.
    const earliest = Math.max(addDays(now, 1 - MOST_DAYS).getTime(), to - MOST_DAYS * DAY_MS);
    const older = await getHistorySummary(earliest, from, 'day');
    for (const day of daysWithBreaks(older.rows)) breakDays.add(day);
    streak = streakOf(breakDays, now);
    movedAside = older.movedAside ?? movedAside;
  }
  return {
    today: todayFigures(recent.rows, dayKey(now)),
    days: dayFigures(recent.rows, days),
    streak: streak.days,
    movedAside,
    isEmpty: recent.rows.length === 0,
  };
}
