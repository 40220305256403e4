import type { HistorySummaryRow } from '../bridge';
import { dateOfKey } from '../history/localDays';
import { installFakeHost, type FakeCommand, type FakeHost } from './fakeHost';

export interface FakeHistoryHost {
  host: FakeHost;
  /** The summary rows by day the host holds now; tests may change them between two asks. */
  rows: HistorySummaryRow[];
  /** The spans of days asked for, in days of 24 hours, newest ask last. */
  askedDays(): number[];
}

const DAY_MS = 86_400_000;
const MOST_DAYS = 800;

/**
 * A fake host with a history service that answers each summary with the rows of the local days
 * asked for (refusing more than 800 days, as the host does), forgets them on clear and writes as
 * many lines as it holds on export. Other answers
 * (a failure, a held answer) come through `commands` or `host.handle`.
 */
export function installFakeHistoryHost({
  rows = [],
  movedAside = null,
  commands = {},
}: { rows?: HistorySummaryRow[]; movedAside?: string | null; commands?: Record<string, FakeCommand> } = {}) {
  const history: FakeHistoryHost = {
    rows: [...rows],
    host: installFakeHost({
      'plugin:history|summary': ({ from, to }) => {
        const [start, end] = [Number(from), Number(to)];
        if (start > end || end - start > MOST_DAYS * DAY_MS)
          throw new Error('Command plugin:history|summary: argument `to` must be at most 800 days after `from`');
        const asked = history.rows.filter(({ bucket }) => {
          const day = dateOfKey(bucket).getTime();
          return day >= start && day < end;
        });
        return { rows: asked, movedAside };
      },
      'plugin:history|clear': () => void (history.rows = []),
      'plugin:history|export': () => ({ saved: true, rows: history.rows.reduce((sum, row) => sum + row.count, 0) }),
      ...commands,
    }),
    askedDays: () =>
      history.host.callsTo('plugin:history|summary').map(({ from, to }) => (Number(to) - Number(from)) / DAY_MS),
  };
  return history;
}

/** A row of the summary by day: `count` events of one kind and type on the day YYYY-MM-DD. */
export const summaryRow = (
  bucket: string,
  what: HistorySummaryRow['what'],
  breakType: HistorySummaryRow['breakType'],
  count = 1,
  minutes = 0,
): HistorySummaryRow => ({ bucket, what, breakType, count, minutes });
