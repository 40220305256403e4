import { Suspense } from 'react';
import { BrowserRouter } from 'react-router';
import { AppProviders } from './AppProviders';
import { AppRoutes } from './AppRoutes';
import { LoadingScreen } from './LoadingScreen';
import { RenderErrorBoundary } from './RenderErrorBoundary';
import { Toaster } from './Toaster';

/**
 * Everything inside the router: the providers, and within them the routed views beside the
 * message area. Above them all, a render error anywhere shows a message with a way to reload
 * instead of an empty window, and code or data still on its way shows the loading screen.
 */
export function AppShell() {
  return (
    <RenderErrorBoundary>
      <Suspense fallback={<LoadingScreen />}>
        <AppProviders>
          <AppRoutes />
          <Toaster />
        </AppProviders>
      </Suspense>
    </RenderErrorBoundary>
  );
}

/** The application as the window shows it, routed by the window's location. */
export function App() {
  return (
    <BrowserRouter>
      <AppShell />
    </BrowserRouter>
  );
}
