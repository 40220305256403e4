import { useEffect, useEffectEvent, useLayoutEffect, useRef, useState } from 'react';
import type { PreferenceStore } from './PreferenceStore';

/**
 * Reads one key once, when the provider that calls it is created, and hands the value to
 * `onValue` (or a failure to `onFailure`). StrictMode runs mount effects twice; a second read
 * could land after a change and undo it, so only the first one counts. Answers whether the
 * read is still under way; it ends, successful or not, in every case. A value the store knows
 * without asking (it came with the page) is handed over before the first paint, so the first
 * view drawn is already the user's, never the defaults.
 */
export function useStartupRead(
  store: PreferenceStore,
  key: string,
  onValue: (stored: unknown) => void,
  onFailure: (error: unknown) => void,
): boolean {
  const [isLoading, setIsLoading] = useState(true);
  const [known] = useState(() => store.peek?.(key));
  const readStarted = useRef(false);
  // The read answers to the callbacks of the latest render, without starting again when they change.
  const handleValue = useEffectEvent(onValue);
  const handleFailure = useEffectEvent(onFailure);

  useLayoutEffect(() => {
    if (readStarted.current || known === undefined) return;
    readStarted.current = true;
    handleValue(known.value);
    setIsLoading(false);
  }, [known]);

  useEffect(() => {
    if (readStarted.current) return;
    readStarted.current = true;
    store
      .get(key)
      .then((stored) => handleValue(stored))
      .catch((error: unknown) => handleFailure(error))
      .finally(() => setIsLoading(false));
  }, [store, key]);

  return isLoading;
}
