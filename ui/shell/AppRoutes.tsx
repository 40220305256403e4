import { lazy, Suspense, useEffect, type ReactNode } from 'react';
import { Navigate, Route, Routes } from 'react-router';
import { registerNotificationWorker } from '../notifications';
import { useOnboarding } from '../onboarding';
import { MainLayout } from './layout/MainLayout';
import { LoadingScreen } from './LoadingScreen';
import { TimerView } from '../timer/TimerView';

// Shown once in a user's life, and the only view with enter animations so far: it loads on
// demand, so every later start parses less script before the first paint.
const OnboardingScreen = lazy(() =>
  import('../onboarding/OnboardingScreen').then(({ OnboardingScreen }) => ({ default: OnboardingScreen })),
);
// Opened now and then, never at start (the window opens at "/"): its controls load on demand too.
const SettingsPage = lazy(() => import('../settingsPage').then(({ SettingsPage }) => ({ default: SettingsPage })));
// The same for the history, and the chart only it draws.
const HistoryPage = lazy(() => import('../history').then(({ HistoryPage }) => ({ default: HistoryPage })));

/** A view of the layout loaded on demand: the layout stands, with nothing in the view, until it has arrived. */
const onDemand = (view: ReactNode) => <Suspense fallback={null}>{view}</Suspense>;

/**
 * Sends a first-time user to the onboarding screen and everyone else to the main layout, once
 * it is known which of the two the user is. Redirects replace the history entry, so going back
 * never lands on a path that only redirects again. Every draw also asks for the notification
 * worker; only the first ask of a page registers it, the others answer from that one.
 */
export function AppRoutes() {
  const { isOnboardingCompleted, isLoading } = useOnboarding();
  useEffect(() => {
    void registerNotificationWorker();
  });

  if (isLoading) return <LoadingScreen />;

  return (
    <Routes>
      <Route
        path="/onboarding"
        element={
          isOnboardingCompleted ? (
            <Navigate to="/" replace />
          ) : (
            <Suspense fallback={<LoadingScreen />}>
              <OnboardingScreen />
            </Suspense>
          )
        }
      />
      <Route element={isOnboardingCompleted ? <MainLayout /> : <Navigate to="/onboarding" replace />}>
        <Route index element={<TimerView />} />
        <Route path="settings" element={onDemand(<SettingsPage />)} />
        <Route path="history" element={onDemand(<HistoryPage />)} />
        <Route path="*" element={null} />
      </Route>
    </Routes>
  );
}
