import type { ReactNode } from 'react';
import { OnboardingProvider } from '../onboarding';
import { SettingsProvider } from '../settings';
import { ThemeProvider } from './theme';

/**
 * The providers of the running UI, outermost first, each free to use those outside it:
 * TrayProvider, ThemeProvider, SettingsProvider, UpdaterProvider (checking for updates at start),
 * NotificationProvider, OnboardingProvider. The tray, updater and notification providers take
 * their places here as they are built.
 */
export function AppProviders({ children }: { children?: ReactNode }) {
  return (
    <ThemeProvider>
      <SettingsProvider>
        <OnboardingProvider>{children}</OnboardingProvider>
      </SettingsProvider>
    </ThemeProvider>
  );
}
