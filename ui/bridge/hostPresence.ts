declare global {
  interface Window {
    /** Set to true by the native host before any page script runs; absent in a plain browser. */
    __STILLWANDER_HOST__?: boolean;
  }
}

/**
 * Whether the UI runs inside the Stillwander host. Every choice between a host service and its
 * browser stand-in goes through this one check, so the two builds never disagree about where
 * they are.
 */
export function isHostPresent(): boolean {
  return typeof window !== 'undefined' && window.__STILLWANDER_HOST__ === true;
}
