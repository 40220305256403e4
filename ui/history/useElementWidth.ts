import { useCallback, useState, type RefCallback } from 'react';

/**
 * The width in CSS pixels of the element the returned ref is on, following its changes; `fallback`
 * until it is measured, and where nothing measures (a test's bare DOM).
 */
export function useElementWidth(fallback: number): [RefCallback<HTMLElement>, number] {
  const [width, setWidth] = useState(fallback);
  const ref = useCallback<RefCallback<HTMLElement>>(
    (element) => {
      if (!element || typeof ResizeObserver === 'undefined') return;
      const observer = new ResizeObserver(([entry]) => setWidth(Math.round(entry.contentRect.width) || fallback));
      observer.observe(element);
      return () => observer.disconnect();
    },
    [fallback],
  );
  return [ref, width];
}
