import { BrowserRouter } from 'react-router';
import { AppProviders } from './AppProviders';
import { AppRoutes } from './AppRoutes';
import { Toaster } from './Toaster';

/** Everything inside the router: the providers, and within them the routed views beside the message area. */
export function AppShell() {
  return (
    <AppProviders>
      <AppRoutes />
      <Toaster />
    </AppProviders>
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
