import type { ChangeEvent, FocusEvent } from 'react';
import { useSettings, type Settings } from '../settings';

/** The settings fields that the page edits as minutes. */
export type MinutesField =
  'focusDuration' | 'breakDuration' | 'snoozeDuration' | 'awayAfterMinutes' | 'holdAtMostMinutes';

/** How many of the field's stored units make a minute: the durations are kept in seconds. */
const unitsPerMinute: Record<MinutesField, number> = {
  focusDuration: 60,
  breakDuration: 60,
  snoozeDuration: 60,
  awayAfterMinutes: 1,
  holdAtMostMinutes: 1,
};

/**
 * The field's text for a duration in seconds: whole or fractional minutes as they come (90 s
 * show as 1.5), and nothing for 0, so that a cleared field stays empty while it is edited.
 */
export function minutesText(seconds: number): string {
  return seconds === 0 ? '' : String(seconds / 60);
}

/**
 * The duration in seconds that an edited text stands for, or null when the text is refused.
 * Only the digits 0-9 count as minutes; a sign, point, space or letter is refused. An empty text
 * is 0, and leading zeros fall away (007 is 7 minutes). Nothing caps the value.
 */
export function secondsFromText(text: string): number | null {
  if (text === '') return 0;
  if (!/^[0-9]+$/.test(text)) return null;
  return Number(text) * 60;
}

/**
 * Binds a text field to one field of the settings that the page shows in minutes: every accepted
 * keystroke goes to the settings at once, a refused one leaves the field showing the current
 * value, and leaving the field empty (or 0, which shows empty) fills in the field's default.
 */
export function useMinutesField(field: MinutesField) {
  const { settings, defaultSettings, updateSettings } = useSettings();
  const perMinute = unitsPerMinute[field];
  const change = (stored: number) => {
    const partial: Partial<Settings> = {};
    partial[field] = stored;
    updateSettings(partial);
  };
  return {
    value: minutesText((settings[field] / perMinute) * 60),
    onChange(event: ChangeEvent<HTMLInputElement>) {
      const seconds = secondsFromText(event.currentTarget.value);
      if (seconds !== null) change((seconds / 60) * perMinute);
    },
    onBlur(event: FocusEvent<HTMLInputElement>) {
      if (event.currentTarget.value === '') change(defaultSettings[field]);
    },
  };
}
