import { useSyncExternalStore } from 'react';

function subscribe(onChange: () => void): () => void {
  document.addEventListener('visibilitychange', onChange);
  return () => document.removeEventListener('visibilitychange', onChange);
}

const isVisible = () => document.visibilityState !== 'hidden';

/**
 * False while nobody can see the page (its window unmapped, minimised or in the tray). Decorative
 * animation stops then: every frame it draws costs CPU time that nobody looks at.
 */
export function usePageVisible(): boolean {
  return useSyncExternalStore(subscribe, isVisible);
}
