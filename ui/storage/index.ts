// Preference storage: one interface, a host backend and a browser backend.
export type { PreferenceStore } from './PreferenceStore';
export { FileStoreBackend, type StoreLocation } from './FileStoreBackend';
export { LocalStorageBackend } from './LocalStorageBackend';
export { createPreferenceStore } from './createPreferenceStore';
export { usePreferenceStore } from './usePreferenceStore';
export { useStartupRead } from './useStartupRead';
