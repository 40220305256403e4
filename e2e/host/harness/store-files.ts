// The preference files exactly as the app writes them (two-space indents, the members of every
// object in byte order of their names): the texts the tests expect, and write as earlier state.

/** onboarding.json once the first-run step is done. */
export const onboardingDoneFile = `{
  "preferences.onboarding": {
    "completed": true
  }
}`;

/** settings.json as the first start writes it. */
export const defaultSettingsFile = `{
  "preferences.settings": {
    "allowNotifications": true,
    "autoBreak": false,
    "autoFocus": true,
    "awayAfterMinutes": 5,
    "awayAware": true,
    "breakDuration": 300,
    "breaks": {
      "back": true,
      "eyes": true,
      "wrist": true
    },
    "focusDuration": 1500,
    "holdAtMostMinutes": 30,
    "holdBreaksWhenBusy": true,
    "snoozeDuration": 300
  }
}`;

/** settings.json after the first-run step with "Eye Strain" chosen: only what that step sets. */
export const eyeStrainSettingsFile = `{
  "preferences.settings": {
    "breakDuration": 300,
    "breaks": {
      "back": false,
      "eyes": true,
      "wrist": false
    },
    "focusDuration": 1800,
    "snoozeDuration": 300
  }
}`;

/** …and as the next start writes it back, merged over the defaults. */
export const mergedEyeStrainSettingsFile = `{
  "preferences.settings": {
    "allowNotifications": true,
    "autoBreak": false,
    "autoFocus": true,
    "awayAfterMinutes": 5,
    "awayAware": true,
    "breakDuration": 300,
    "breaks": {
      "back": false,
      "eyes": true,
      "wrist": false
    },
    "focusDuration": 1800,
    "holdAtMostMinutes": 30,
    "holdBreaksWhenBusy": true,
    "snoozeDuration": 300
  }
}`;
