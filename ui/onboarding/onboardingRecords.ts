import type { BreakType, Settings } from '../settings';

/** What the onboarding keeps under its own key. */
export interface OnboardingRecord {
  completed: boolean;
}

/** The part of the settings that the first-run choice decides; the rest keeps its defaults. */
export type OnboardingSettings = Pick<Settings, 'breaks' | 'focusDuration' | 'breakDuration' | 'snoozeDuration'>;

/**
 * Whether a stored onboarding record says the step is done. Anything but an object whose
 * `completed` is truthy (nothing stored, a missing member, false, null, 0, "") counts as not done.
 */
export function isCompletedRecord(stored: unknown): boolean {
  if (typeof stored !== 'object' || stored === null) return false;
  return Boolean((stored as Partial<Record<'completed', unknown>>).completed);
}

/**
 * The settings record a finished onboarding starts the next session with: only the chosen break
 * types, and a longer first focus (30 minutes) than the general default. It replaces whatever was
 * stored; the switches are left out so that their defaults fill them in when it is read.
 */
export function settingsForSelection(selected: readonly BreakType[]): OnboardingSettings {
  return {
    // Member order matters: the rotation walks the break types in the order the record lists them.
    breaks: { back: selected.includes('back'), wrist: selected.includes('wrist'), eyes: selected.includes('eyes') },
    focusDuration: 30 * 60,
    breakDuration: 5 * 60,
    snoozeDuration: 5 * 60,
  };
}
