import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { summaryRow as row } from '../test/fakeHistoryHost';
import { dayFigures, daysWithBreaks, streakOf, todayFigures } from './figures';
import { addDays, dayKey, daysEndingOn } from './localDays';

// Berlin leaves winter time on 28 March 2027 (a day of 23 hours) and returns on 31 October (25).
const zone = process.env.TZ;
beforeAll(() => void (process.env.TZ = 'Europe/Berlin'));
afterAll(() => void (process.env.TZ = zone));

const keysOf = (dates: Date[]) => dates.map(dayKey);

describe('local days', () => {
  it.each([
    [
      'the week of the spring change',
      new Date(2027, 2, 31, 12),
      ['2027-03-25', '2027-03-26', '2027-03-27', '2027-03-28', '2027-03-29', '2027-03-30', '2027-03-31'],
      23,
    ],
    [
      'the week of the autumn change',
      new Date(2027, 10, 3, 0, 30),
      ['2027-10-28', '2027-10-29', '2027-10-30', '2027-10-31', '2027-11-01', '2027-11-02', '2027-11-03'],
      25,
    ],
  ])('names each day of %s once, each from its own local midnight', (_week, today, keys, changeHours) => {
    const days = daysEndingOn(today, 7);
    expect(keysOf(days)).toEqual(keys);
    expect(days.every((day) => day.getHours() === 0 && day.getMinutes() === 0)).toBe(true);
    const hours = days.slice(1).map((day, index) => (day.getTime() - days[index].getTime()) / 3_600_000);
    expect(hours.filter((length) => length !== 24)).toEqual([changeHours]);
    expect(dayKey(addDays(today, 1))).not.toBe(keys.at(-1));
  });
});

describe('the figures of the history', () => {
  const today = '2027-03-28';
  const rows = [
    row('2027-03-27', 'break-completed', 'back', 4),
    row(today, 'focus-completed', null, 3, 75),
    row(today, 'focus-cancelled', null, 2, 12.6),
    row(today, 'break-started', 'back', 5),
    row(today, 'break-completed', 'back', 2),
    row(today, 'break-completed', 'eyes', 1),
    row(today, 'natural-break', 'wrist', 1, 45),
    row(today, 'break-skipped', 'eyes', 2),
    row(today, 'break-snoozed', 'wrist', 3),
  ];

  it("counts today's breaks taken (run out or time away), skipped and snoozed, and its whole minutes of focus", () => {
    expect(todayFigures(rows, today)).toEqual({ taken: 4, skipped: 2, snoozed: 3, focusMinutes: 88 });
    expect(todayFigures(rows, '2027-03-29')).toEqual({ taken: 0, skipped: 0, snoozed: 0, focusMinutes: 0 });
  });

  it('lays the breaks taken and skipped out by day and body area, days without rows empty', () => {
    const days = daysEndingOn(new Date(2027, 2, 29), 3);
    expect(dayFigures([...rows, row('2027-03-20', 'break-completed', 'eyes', 9)], days)).toEqual([
      { day: '2027-03-27', taken: { back: 4, wrist: 0, eyes: 0 }, skipped: { back: 0, wrist: 0, eyes: 0 } },
      { day: today, taken: { back: 2, wrist: 1, eyes: 1 }, skipped: { back: 0, wrist: 0, eyes: 2 } },
      { day: '2027-03-29', taken: { back: 0, wrist: 0, eyes: 0 }, skipped: { back: 0, wrist: 0, eyes: 0 } },
    ]);
  });

  it('knows the days with a break taken; skipping, snoozing or starting one is not taking it', () => {
    const days = daysWithBreaks([
      row('2027-03-25', 'break-skipped', 'back'),
      row('2027-03-26', 'break-snoozed', 'back'),
      row('2027-03-27', 'break-started', 'back'),
      row('2027-03-28', 'natural-break', 'eyes'),
      row('2027-03-29', 'break-completed', 'wrist'),
      row('2027-03-30', 'break-completed', 'wrist', 0),
    ]);
    expect([...days]).toEqual(['2027-03-28', '2027-03-29']);
  });

  it.each<[string, string[], Date, number, string | null]>([
    ['none at all', [], new Date(2027, 2, 30, 9), 0, null],
    ['today alone', ['2027-03-30'], new Date(2027, 2, 30, 9), 1, '2027-03-30'],
    ['up to yesterday, none yet today', ['2027-03-28', '2027-03-29'], new Date(2027, 2, 30, 9), 2, '2027-03-28'],
    ['the day before yesterday', ['2027-03-28'], new Date(2027, 2, 30, 9), 0, null],
    [
      'over the spring change',
      ['2027-03-27', '2027-03-28', '2027-03-29', '2027-03-30'],
      new Date(2027, 2, 30, 0, 10),
      4,
      '2027-03-27',
    ],
    [
      'over the autumn change, a gap before',
      ['2027-10-28', '2027-10-30', '2027-10-31', '2027-11-01'],
      new Date(2027, 10, 1, 23, 50),
      3,
      '2027-10-30',
    ],
  ])('counts a streak of %s', (_case, breakDays, now, days, since) => {
    const streak = streakOf(new Set(breakDays), now);
    expect({ days: streak.days, since: streak.since && dayKey(streak.since) }).toEqual({ days, since });
  });
});
