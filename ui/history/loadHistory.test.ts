import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { installFakeHistoryHost, summaryRow as row } from '../test/fakeHistoryHost';
import { loadHistory } from './loadHistory';
import { dayKey, daysEndingOn } from './localDays';

// Berlin: summer time from 28 March 2027 to 31 October 2027.
const zone = process.env.TZ;
beforeAll(() => void (process.env.TZ = 'Europe/Berlin'));
afterAll(() => void (process.env.TZ = zone));

/** A break taken on each of the `count` days that end with `last`. */
const breakOnEachDay = (last: Date, count: number) =>
  daysEndingOn(last, count).map((day) => row(dayKey(day), 'break-completed', 'eyes'));

describe('loadHistory', () => {
  it('asks for the 30 local days that end today, and no more while the streak is shorter', async () => {
    const now = new Date(2027, 3, 10, 15);
    const history = installFakeHistoryHost({ rows: breakOnEachDay(new Date(2027, 3, 9), 5) });
    const data = await loadHistory(now);
    expect(history.host.callsTo('plugin:history|summary')).toEqual([
      { from: new Date(2027, 2, 12).getTime(), to: new Date(2027, 3, 11).getTime(), bucket: 'day' },
    ]);
    // Thirty days, one of them an hour short.
    expect(history.askedDays()).toEqual([30 - 1 / 24]);
    expect(data).toMatchObject({ streak: 5, movedAside: null, isEmpty: false });
    expect(data.days.map(({ day }) => day)).toEqual(daysEndingOn(now, 30).map(dayKey));
    expect(data.days.at(-1)?.day).toBe('2027-04-10');
  });

  it('asks for the days before those once a streak reaches back to the first of them', async () => {
    const now = new Date(2027, 3, 10, 8);
    const history = installFakeHistoryHost({
      rows: breakOnEachDay(now, 45),
      movedAside: 'history.sqlite3.corrupt-20270410T060000Z',
    });
    const data = await loadHistory(now);
    const [recent, older] = history.host.callsTo('plugin:history|summary');
    expect(older.to).toBe(recent.from);
    expect(data).toMatchObject({ streak: 45, movedAside: 'history.sqlite3.corrupt-20270410T060000Z' });
  });

  it('asks for at most 800 days in all, though 800 local days may be an hour longer', async () => {
    // Winter time now, summer time 800 days before.
    const now = new Date(2027, 11, 1, 12);
    const history = installFakeHistoryHost({ rows: breakOnEachDay(now, 900) });
    const data = await loadHistory(now);
    const asks = history.host.callsTo('plugin:history|summary');
    expect(asks).toHaveLength(2);
    expect((Number(asks[0].to) - Number(asks[1].from)) / 86_400_000).toBe(800);
    expect(data.streak).toBeGreaterThanOrEqual(799);
  });
});
