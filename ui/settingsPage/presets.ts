import type { Settings } from '../settings';

export interface DurationPreset {
  name: string;
  label: string;
  durations: Pick<Settings, 'focusDuration' | 'breakDuration' | 'snoozeDuration'>;
}

/** One press sets all three durations; the switches and break types stay as they are. */
export const durationPresets: readonly DurationPreset[] = [
  {
    name: 'Deep Work',
    label: 'Deep Work (50/5)',
    durations: { focusDuration: 50 * 60, breakDuration: 5 * 60, snoozeDuration: 5 * 60 },
  },
  {
    name: 'Light Mode',
    label: 'Light Mode (25/5)',
    durations: { focusDuration: 25 * 60, breakDuration: 5 * 60, snoozeDuration: 5 * 60 },
  },
];
