import { useEffect, useEffectEvent, useRef, useState } from 'react';
import type { PreferenceStore } from './PreferenceStore';

/**
 * Reads one key once, when the provider that calls it is created, and hands the value to
 * `onValue` (or a failure to `onFailure`). StrictMode runs mount effects twice; a second read
 * could land after a change and undo it, so only the first one counts. Answers whether the
 * read is still under way; it ends, successful or not, in every case.
 */
export function useStartupRead(
  store: PreferenceStore,
  key: string,
  onValue: (stored: unknown) => void,
  onFailure: (error: unknown) => void,
): boolean {
  const [isLoading, setIsLoading] = useState(true);
  const readStarted = useRef(false);
  // The read answers to the callbacks of the latest render, without starting again when they change.
  const handleValue = useEffectEvent(onValue);
  const handleFailure = useEffectEvent(onFailure);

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
