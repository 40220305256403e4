import { isHostPresent } from '../bridge';
import { FileStoreBackend } from './FileStoreBackend';
import { LocalStorageBackend } from './LocalStorageBackend';
import type { PreferenceStore } from './PreferenceStore';

/** A new store over the host's files inside the host, over local storage in a plain browser. */
export function createPreferenceStore(): PreferenceStore {
  return isHostPresent() ? new FileStoreBackend() : new LocalStorageBackend();
}
