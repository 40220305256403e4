// Where things are on the settings page, found by their labels and texts as a person finds them.
import type { Page } from 'playwright-core';

/** The settings record that a first start stores, and that a reset returns to. */
export const defaultSettings = {
  focusDuration: 1500,
  breakDuration: 300,
  snoozeDuration: 300,
  breaks: { back: true, wrist: true, eyes: true },
  allowNotifications: true,
  autoBreak: false,
  autoFocus: true,
  awayAware: true,
  awayAfterMinutes: 5,
  holdBreaksWhenBusy: true,
  holdAtMostMinutes: 30,
};

export const settingsHeading = (page: Page) => page.getByRole('heading', { name: 'Settings', level: 2 });

export const durationLabels = {
  focus: 'Focus Duration (minutes)',
  break: 'Break Duration (minutes)',
  snooze: 'Snooze Duration (minutes)',
} as const;
export const durationField = (page: Page, which: keyof typeof durationLabels) =>
  page.getByLabel(durationLabels[which], { exact: true });

export type SwitchName =
  | 'Auto Start Break'
  | 'Auto Start Focus'
  | "Notice when I'm away"
  | 'Enable Notifications'
  | 'Start on system boot'
  | 'Dark Mode';
export const settingSwitch = (page: Page, name: SwitchName) => page.getByRole('switch', { name, exact: true });
export const isOn = async (page: Page, name: SwitchName) =>
  (await settingSwitch(page, name).getAttribute('aria-checked')) === 'true';

/** The three durations as the fields show them, in minutes. */
export const shownMinutes = (page: Page) =>
  Promise.all((['focus', 'break', 'snooze'] as const).map((which) => durationField(page, which).inputValue()));

/** A transient message with exactly this text. */
export const message = (page: Page, text: string) =>
  page.locator('[data-sonner-toast]').getByText(text, { exact: true });
