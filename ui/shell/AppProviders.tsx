import type { ReactNode } from 'react';
import { NotificationProvider } from '../notifications';
import { OnboardingProvider } from '../onboarding';
import { SettingsProvider } from '../settings';
import { TrayProvider } from '../tray';
import { ThemeProvider } from '../theme';

/**
 * The providers of the running UI, outermost first, each free to use those outside it:
 * TrayProvider, ThemeProvider, SettingsProvider, UpdaterProvider (checking for updates at start),
 * NotificationProvider, OnboardingProvider. The updater provider takes its place here when it
 * is built.
 */
export function AppProviders({ children }: { children?: ReactNode }) {
  return (
    <TrayProvider>
      <ThemeProvider>
        <SettingsProvider>
          <NotificationProvider>
            <OnboardingProvider>{children}</OnboardingProvider>
          </NotificationProvider>
        </SettingsProvider>
      </ThemeProvider>
    </TrayProvider>
  );
}
