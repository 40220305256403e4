export const NOTIFICATION_WORKER_URL = '/notification-worker.js';

// One registration per page: the shell asks on every routed draw and the browser service once
// more, and the answer cannot change while the page lives. Keyed by the container, which is the
// page's own, so a repeat call costs one lookup (and the host build logs its failure once).
const registrations = new WeakMap<ServiceWorkerContainer, Promise<boolean>>();

/**
 * Registers the notification service worker; answers whether that worked. Never fails: without
 * service workers (the host build's custom scheme has none that work) it answers false.
 */
export function registerNotificationWorker(): Promise<boolean> {
  const container = typeof navigator === 'undefined' ? undefined : navigator.serviceWorker;
  if (!container) return Promise.resolve(false);
  let registration = registrations.get(container);
  if (!registration) {
    registration = register(container);
    registrations.set(container, registration);
  }
  return registration;
}

async function register(container: ServiceWorkerContainer): Promise<boolean> {
  try {
    const registration = await container.register(NOTIFICATION_WORKER_URL, { scope: '/', type: 'module' });
    console.log('SW registered:', registration.scope);
    return true;
  } catch (error) {
    console.error('Dynamic SW registration failed:', error);
    return false;
  }
}
