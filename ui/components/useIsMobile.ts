import { useSyncExternalStore } from 'react';

/** Windows narrower than this (in CSS pixels) are "mobile": the sidebar becomes a sheet. */
export const MOBILE_BREAKPOINT = 768;

const narrowQuery = `(max-width: ${MOBILE_BREAKPOINT - 1}px)`;

// The media query only tells us when the width crosses the breakpoint; the width itself is the
// truth, so the value is right from the first render on, with no wide-then-narrow flash.
function subscribe(onCrossing: () => void): () => void {
  const query = window.matchMedia(narrowQuery);
  query.addEventListener('change', onCrossing);
  return () => query.removeEventListener('change', onCrossing);
}

function isNarrow(): boolean {
  return window.innerWidth < MOBILE_BREAKPOINT;
}

/** True while the window is narrower than 768 px; re-renders only when that changes. */
export function useIsMobile(): boolean {
  return useSyncExternalStore(subscribe, isNarrow);
}
