/** The storage keys of the program; the key also picks the host store file it lives in. */
export const PREFERENCES = Object.freeze({
  ONBOARDING: 'preferences.onboarding',
  SETTINGS: 'preferences.settings',
} as const);
