import type { PreferenceStore } from './PreferenceStore';

/** The preference store of the browser build: one local-storage item per key, as JSON text. */
export class LocalStorageBackend implements PreferenceStore {
  async get(key: string): Promise<unknown | null> {
    try {
      const item = localStorage.getItem(key);
      return item ? (JSON.parse(item) as unknown) : null;
    } catch {
      // Unreadable storage or text that is not JSON reads as nothing stored.
      return null;
    }
  }

  async set(key: string, value: unknown): Promise<void> {
    localStorage.setItem(key, JSON.stringify(value));
  }

  async remove(key: string): Promise<void> {
    localStorage.removeItem(key);
  }
}
