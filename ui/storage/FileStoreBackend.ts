import { invoke } from '../bridge';
import type { PreferenceStore } from './PreferenceStore';

/** Where a key lives: the host store file and the member name inside it. */
export interface StoreLocation {
  fileName: string;
  key: string;
}

/**
 * The preference store inside the native host: values live in the host's store files, one
 * file per kind of record, which the host keeps in memory and writes shortly after a change.
 */
export class FileStoreBackend implements PreferenceStore {
  /** Handle of each store file opened so far, by file name. */
  readonly stores = new Map<string, number>();
  /** Loads on their way, so calls that overlap on one file open it once. */
  readonly #loading = new Map<string, Promise<number>>();

  /**
   * Routes a key to its store file by plain, case-sensitive substring tests, first match wins;
   * the key itself is the member name inside the file.
   */
  parseKey(key: string): StoreLocation {
    if (key.includes('onboarding')) return { fileName: 'onboarding.json', key };
    if (key.includes('settings')) return { fileName: 'settings.json', key };
    return { fileName: 'default.json', key };
  }

  /** The handle of a store file, opening it on first use. A failed open is tried again next time. */
  async getStore(fileName: string): Promise<number> {
    const open = this.stores.get(fileName);
    if (open !== undefined) return open;
    let loading = this.#loading.get(fileName);
    if (!loading) {
      loading = this.#load(fileName).finally(() => this.#loading.delete(fileName));
      this.#loading.set(fileName, loading);
    }
    return loading;
  }

  async get(key: string): Promise<unknown | null> {
    try {
      const { fileName } = this.parseKey(key);
      const rid = await this.getStore(fileName);
      const answer = await invoke('plugin:store|get', { rid, key });
      if (!Array.isArray(answer)) return null;
      const [value, exists] = answer as [unknown, unknown];
      return exists === true ? (value ?? null) : null;
    } catch {
      // A read that cannot be answered is a read of nothing: callers fall back to defaults.
      return null;
    }
  }

  async set(key: string, value: unknown): Promise<void> {
    const rid = await this.getStore(this.parseKey(key).fileName);
    await invoke('plugin:store|set', { rid, key, value });
  }

  async remove(key: string): Promise<void> {
    const rid = await this.getStore(this.parseKey(key).fileName);
    await invoke('plugin:store|delete', { rid, key });
  }

  async #load(fileName: string): Promise<number> {
    const rid = await invoke('plugin:store|load', { path: fileName });
    if (typeof rid !== 'number') {
      throw new Error(`plugin:store|load answered ${JSON.stringify(rid)} for ${fileName}, not a store handle`);
    }
    this.stores.set(fileName, rid);
    return rid;
  }
}
