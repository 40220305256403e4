import type { ReactNode } from 'react';
import { NotificationProvider } from '../notifications';
import { OnboardingProvider } from '../onboarding';
import { SettingsProvider } from '../settings';
import { TrayProvider } from '../tray';
import { ThemeProvider } from '../theme';
import { UpdaterProvider } from '../updates';

/**
 * The providers of the running UI, outermost first, each free to use those outside it:
 * TrayProvider, ThemeProvider, SettingsProvider, UpdaterProvider (checking for updates at start),
 * NotificationProvider, OnboardingProvider.
 */
export function AppProviders({ children }: { children?: ReactNode }) {
  return (
    <TrayProvider>
      <ThemeProvider>
        <SettingsProvider>
          <UpdaterProvider autoCheckOnMount>
            <NotificationProvider>
              <OnboardingProvider>{children}</OnboardingProvider>
            </NotificationProvider>
          </UpdaterProvider>
        </SettingsProvider>
      </ThemeProvider>
    </TrayProvider>
  );
}
