// Calendar days as the user lives them: local midnights, whatever the daylight-saving change
// does to the length of a day. The host names its day buckets the same way.

const pad = (value: number) => String(value).padStart(2, '0');

/** The local date of `date` as YYYY-MM-DD. */
export const dayKey = (date: Date): string =>
  `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;

/** Local midnight `days` calendar days after the day of `date` (before it when negative). */
export const addDays = (date: Date, days: number): Date =>
  new Date(date.getFullYear(), date.getMonth(), date.getDate() + days);

/** The `count` days that end with the day of `last`, oldest first, each at its local midnight. */
export const daysEndingOn = (last: Date, count: number): Date[] =>
  Array.from({ length: count }, (_, index) => addDays(last, index - count + 1));

/** Local midnight of the day YYYY-MM-DD. */
export function dateOfKey(day: string): Date {
  const [year, month, date] = day.split('-').map(Number);
  return new Date(year, month - 1, date);
}
