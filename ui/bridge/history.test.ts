import { describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../test/fakeHost';
import { recordHistoryEvent } from './history';
import {
  clearHistory,
  exportHistory,
  getHistorySummary,
  readHistoryExport,
  readHistorySummary,
} from './historyQueries';

const row = { bucket: '2027-01-03', what: 'break-completed', breakType: 'eyes', count: 2, minutes: 10 };
const focusRow = { bucket: '2027-01-03', what: 'focus-cancelled', breakType: null, count: 1, minutes: 12.5 };
const summary = (rows: unknown, movedAside: unknown = null) => ({ rows, movedAside });

describe('the history client', () => {
  it.each<[string, unknown, unknown]>([
    ['rows and no damaged file', summary([focusRow, row]), summary([focusRow, row])],
    ['no rows', summary([]), summary([])],
    [
      'a damaged file moved aside',
      summary([], 'history.sqlite3.corrupt-20270103T180952Z'),
      summary([], 'history.sqlite3.corrupt-20270103T180952Z'),
    ],
    ['fields beyond the contract, left out', summary([{ ...row, extra: 1 }]), summary([row])],
    ['a moved-aside name with a path', summary([], '../history.sqlite3.corrupt-x/y'), null],
    ['another file name', summary([], 'settings.json'), null],
    ['no movedAside', { rows: [] }, null],
    ['rows that are no list', summary({ 0: row }), null],
    ['a bucket that is no date', summary([{ ...row, bucket: '3 Jan' }]), null],
    ['an unknown kind', summary([{ ...row, what: 'break-paused' }]), null],
    ['an unknown break type', summary([{ ...row, breakType: 'legs' }]), null],
    ['a break event without a type', summary([{ ...row, breakType: null }]), null],
    ['a focus event with a type', summary([{ ...focusRow, breakType: 'back' }]), null],
    ['a fractional count', summary([{ ...row, count: 1.5 }]), null],
    ['negative minutes', summary([{ ...row, minutes: -1 }]), null],
    ['minutes as text', summary([{ ...row, minutes: '10' }]), null],
    ['a list', [row], null],
    ['nothing', null, null],
  ])('reads a summary with %s', (_case, answer, read) => {
    expect(readHistorySummary(answer)).toEqual(read);
  });

  it.each<[unknown, unknown]>([
    [{ saved: false }, { saved: false }],
    [
      { saved: true, rows: 42 },
      { saved: true, rows: 42 },
    ],
    [
      { saved: true, rows: 0 },
      { saved: true, rows: 0 },
    ],
    [{ saved: true }, null],
    [{ saved: true, rows: -1 }, null],
    [{ saved: 'yes', rows: 1 }, null],
    [null, null],
  ])('reads the export answer %j as %j', (answer, read) => {
    expect(readHistoryExport(answer)).toEqual(read);
  });

  it('sends each command its arguments as the contract names them', async () => {
    const event = {
      when: 1_800_000_000_000,
      what: 'break-started',
      breakType: 'back',
      plannedSeconds: 300,
      actualSeconds: 0,
    } as const;
    const host = installFakeHost({
      'plugin:history|record': () => null,
      'plugin:history|summary': () => summary([row]),
      'plugin:history|clear': () => null,
      'plugin:history|export': () => ({ saved: true, rows: 3 }),
    });
    await expect(recordHistoryEvent(event)).resolves.toBeUndefined();
    await expect(getHistorySummary(10, 20, 'day')).resolves.toEqual(summary([row]));
    await expect(clearHistory()).resolves.toBeUndefined();
    await expect(exportHistory()).resolves.toEqual({ saved: true, rows: 3 });
    expect(host.calls.map(({ cmd, args }) => [cmd, args])).toEqual([
      ['plugin:history|record', { event }],
      ['plugin:history|summary', { from: 10, to: 20, bucket: 'day' }],
      ['plugin:history|clear', {}],
      ['plugin:history|export', {}],
    ]);
  });

  it("rejects with the host's reason, and with its own when an answer is malformed", async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const host = installFakeHost({
      'plugin:history|record': () => {
        throw new Error('History could not be saved: database or disk is full');
      },
      'plugin:history|summary': () => ({ rows: 'none' }),
      'plugin:history|export': () => ({ saved: 1 }),
    });
    const event = { when: 0, what: 'focus-completed', breakType: null, plannedSeconds: 1, actualSeconds: 1 } as const;
    await expect(recordHistoryEvent(event)).rejects.toThrow('History could not be saved: database or disk is full');
    await expect(getHistorySummary(0, 1, 'week')).rejects.toThrow(/^History could not be read: /);
    await expect(exportHistory()).rejects.toThrow(/^History could not be exported: /);
    expect(warn.mock.calls).toEqual([
      ['Ignored a malformed history summary:', { rows: 'none' }],
      ['Ignored a malformed history export answer:', { saved: 1 }],
    ]);
    expect(host.callsTo('plugin:history|summary')).toEqual([{ from: 0, to: 1, bucket: 'week' }]);
    warn.mockRestore();
  });
});
