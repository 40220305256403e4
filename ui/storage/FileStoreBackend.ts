import { invoke } from '../bridge';
import type { PreferenceStore } from './PreferenceStore';

declare global {
  interface Window {
    /** The members of the store files the first view is drawn from, set by the host for its first page. */
    __STILLWANDER_STORED__?: unknown;
  }
}

type Members = Record<string, unknown>;

const isMembers = (value: unknown): value is Members =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/**
 * The members of store file `fileName` as the host handed them to this page with its start-up
 * scripts, unless a store of the page has changed that file since; every store of the page
 * shares the one copy.
 */
function handedMembers(fileName: string): Members | undefined {
  const handed = typeof window === 'undefined' ? undefined : window.__STILLWANDER_STORED__;
  if (!isMembers(handed) || !Object.hasOwn(handed, fileName)) return undefined;
  const members = handed[fileName];
  return isMembers(members) ? members : undefined;
}

/** From now on the page's copy of `fileName` may be out of date: the host has to be asked. */
function forgetHandedFile(fileName: string): void {
  const handed = typeof window === 'undefined' ? undefined : window.__STILLWANDER_STORED__;
  if (isMembers(handed)) delete handed[fileName];
}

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

  peek(key: string): { value: unknown | null } | undefined {
    const { fileName } = this.parseKey(key);
    const members = handedMembers(fileName);
    if (!members) return undefined;
    return { value: Object.hasOwn(members, key) ? (members[key] ?? null) : null };
  }

  async get(key: string): Promise<unknown | null> {
    const known = this.peek(key);
    if (known) return known.value;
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
    forgetHandedFile(this.parseKey(key).fileName);
    const rid = await this.getStore(this.parseKey(key).fileName);
    await invoke('plugin:store|set', { rid, key, value });
  }

  async remove(key: string): Promise<void> {
    forgetHandedFile(this.parseKey(key).fileName);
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
