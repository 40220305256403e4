import { useCallback, useEffect, useState } from 'react';
import { usePageVisible } from '../components/usePageVisible';
import { loadHistory, type HistoryData } from './loadHistory';

export type HistoryState =
  { status: 'loading' } | { status: 'failed'; error: string } | { status: 'ready'; data: HistoryData };

export const messageOf = (error: unknown): string =>
  error instanceof Error && error.message ? error.message : String(error);

/**
 * The history as the host last told it. It is asked for when the page appears, each time the
 * window is shown again, and on `reload`; the figures shown stay until the new ones arrive, so a
 * refresh doesn't flash. An answer that comes after the page went is dropped.
 */
export function useHistory(): { state: HistoryState; reload(): void } {
  const [state, setState] = useState<HistoryState>({ status: 'loading' });
  const [asks, setAsks] = useState(0);
  const visible = usePageVisible();

  useEffect(() => {
    if (!visible) return;
    let current = true;
    loadHistory(new Date()).then(
      (data) => current && setState({ status: 'ready', data }),
      (error: unknown) => current && setState({ status: 'failed', error: messageOf(error) }),
    );
    return () => {
      current = false;
    };
  }, [visible, asks]);

  const reload = useCallback(() => {
    setState((shown) => (shown.status === 'failed' ? { status: 'loading' } : shown));
    setAsks((count) => count + 1);
  }, []);
  return { state, reload };
}
