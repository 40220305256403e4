import { dateOfKey } from './localDays';

// The page is in English, like the rest of the app.
const weekday = new Intl.DateTimeFormat('en', { weekday: 'short' });
const dayOfMonth = new Intl.DateTimeFormat('en', { day: 'numeric' });
const fullDay = new Intl.DateTimeFormat('en', { weekday: 'short', month: 'short', day: 'numeric' });

/** The day YYYY-MM-DD under its bar: the weekday in a week's chart, the day of the month in a month's. */
export const shortDayLabel = (day: string, daysShown: number): string =>
  (daysShown <= 7 ? weekday : dayOfMonth).format(dateOfKey(day));

/** The day YYYY-MM-DD as a row of the table names it ("Mon, Jan 3"). */
export const fullDayLabel = (day: string): string => fullDay.format(dateOfKey(day));
