import { Navigate, Route, Routes } from 'react-router';
import { OnboardingScreen, useOnboarding } from '../onboarding';
import { MainLayout } from './layout/MainLayout';
import { SettingsPlaceholder, TimerPlaceholder } from './viewPlaceholders';

/**
 * Sends a first-time user to the onboarding screen and everyone else to the main layout, once
 * it is known which of the two the user is. Redirects replace the history entry, so going back
 * never lands on a path that only redirects again.
 */
export function AppRoutes() {
  const { isOnboardingCompleted, isLoading } = useOnboarding();

  if (isLoading) {
    return <div className="flex min-h-svh items-center justify-center text-muted-foreground">Loading...</div>;
  }

  return (
    <Routes>
      <Route
        path="/onboarding"
        element={isOnboardingCompleted ? <Navigate to="/" replace /> : <OnboardingScreen />}
      />
      <Route element={isOnboardingCompleted ? <MainLayout /> : <Navigate to="/onboarding" replace />}>
        <Route index element={<TimerPlaceholder />} />
        <Route path="settings" element={<SettingsPlaceholder />} />
        <Route path="*" element={null} />
      </Route>
    </Routes>
  );
}
