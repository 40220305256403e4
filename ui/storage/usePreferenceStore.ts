import { useState } from 'react';
import { createPreferenceStore } from './createPreferenceStore';
import type { PreferenceStore } from './PreferenceStore';

/**
 * The calling provider's own store, created with the provider and kept for its whole life.
 * (StrictMode may call the initializer twice; creating a store has no side effects, and only
 * one of the two is ever kept.)
 */
export function usePreferenceStore(): PreferenceStore {
  const [store] = useState(createPreferenceStore);
  return store;
}
