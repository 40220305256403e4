// The browser build's notification worker. Only notifications a worker shows can carry buttons;
// a pressed button reaches the pages as a message, a click on the notification opens the app.

self.addEventListener('notificationclick', (event) => {
  event.notification.close();
  const action = event.action;
  if (action) {
    event.waitUntil(
      self.clients.matchAll({ type: 'window' }).then((pages) => {
        for (const page of pages) page.postMessage({ type: 'notification-action', action });
      }),
    );
  } else {
    event.waitUntil(self.clients.openWindow('/'));
  }
});

// Take over the open pages at once: a page that registered the worker on its first visit would
// otherwise stay uncontrolled, and the buttons of its notifications would reach nobody.
self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('message', (event) => {
  if (event.data?.type === 'SKIP_WAITING') void self.skipWaiting();
});
