/**
 * Who listens to a store's changes (what React's useSyncExternalStore subscribes with): each
 * listener present when a change is announced is called once for it.
 */
export class Listeners {
  readonly #listeners = new Set<() => void>();

  /** Adds `listener`; answers the function that removes it. */
  add(listener: () => void): () => void {
    this.#listeners.add(listener);
    return () => void this.#listeners.delete(listener);
  }

  /** Calls every listener present now; one that a call adds or removes does not change this round. */
  notify(): void {
    for (const listener of [...this.#listeners]) listener();
  }
}
