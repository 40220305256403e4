// The settings page: every setting of the record, presets, a test notification, start at login,
// the theme, a reset and the version.
export { SettingsPage } from './SettingsPage';
