import { useSyncExternalStore } from 'react';

const reduceQuery = '(prefers-reduced-motion: reduce)';

// A page without media queries (a test's bare DOM) has no preference: motion stays on.
const hasMediaQueries = () => typeof window.matchMedia === 'function';

function subscribe(onChange: () => void): () => void {
  if (!hasMediaQueries()) return () => {};
  const query = window.matchMedia(reduceQuery);
  query.addEventListener('change', onChange);
  return () => query.removeEventListener('change', onChange);
}

function prefersReducedMotion(): boolean {
  return hasMediaQueries() && window.matchMedia(reduceQuery).matches;
}

/**
 * True while the user asks the system for less motion; follows a change at once. Motion drawn by
 * CSS takes Tailwind's `motion-reduce:` / `motion-safe:` variants instead; this is for motion made
 * by script.
 */
export function usePrefersReducedMotion(): boolean {
  return useSyncExternalStore(subscribe, prefersReducedMotion);
}
