/**
 * Small JSON values kept under text keys across restarts. Inside the host they live in the
 * host's store files, in a plain browser in local storage; consumers cannot tell which.
 */
export interface PreferenceStore {
  /** The value stored under `key`, or null when there is none or anything fails; never rejects. */
  get(key: string): Promise<unknown | null>;
  /**
   * What `get` would answer, when the store knows it without asking anyone (it came with the
   * page); undefined when it has to be read.
   */
  peek?(key: string): { value: unknown | null } | undefined;
  /** Completes once the value is stored; a failure is passed to the caller. */
  set(key: string, value: unknown): Promise<void>;
  /** Completes once the key is gone; a failure is passed to the caller. */
  remove(key: string): Promise<void>;
}
