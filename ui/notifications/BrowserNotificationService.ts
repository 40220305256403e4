import type {
  NotificationActionCallback,
  NotificationButton,
  NotificationRequest,
  NotificationService,
  ShownNotification,
} from './NotificationService';
import { registerNotificationWorker } from './registerNotificationWorker';

/** Every notification of the program carries this tag, so a new one replaces one still shown. */
export const NOTIFICATION_TAG = 'stillwander';
export const DEFAULT_ICON = '/icon.png';
/** How long a page-level "short" notification stays. */
export const SHORT_NOTIFICATION_MS = 4000;

/** What the worker posts to its pages when a button of one of its notifications is pressed. */
interface WorkerActionMessage {
  type: 'notification-action';
  action: string;
}

// Buttons exist only on notifications a service worker shows; the DOM typings leave them out.
type WorkerNotificationOptions = NotificationOptions & { actions: Array<{ action: string; title: string }> };

function isWorkerActionMessage(data: unknown): data is WorkerActionMessage {
  return (
    typeof data === 'object' &&
    data !== null &&
    (data as WorkerActionMessage).type === 'notification-action' &&
    typeof (data as WorkerActionMessage).action === 'string'
  );
}

/** Closes the worker's notification of `title` unless a later one of ours took its place under the same tag. */
async function closeWorkerNotification(registration: ServiceWorkerRegistration, title: string): Promise<void> {
  const shown = await registration.getNotifications({ tag: NOTIFICATION_TAG });
  for (const notification of shown) if (notification.title === title) notification.close();
}

function serviceWorkers(): ServiceWorkerContainer | undefined {
  return typeof navigator === 'undefined' ? undefined : navigator.serviceWorker;
}

/**
 * Shows notifications with the Web Notifications API when the UI runs in a plain browser. Page
 * notifications cannot carry buttons, so one with buttons goes through the service worker when it
 * is registered; otherwise a click on the page notification stands for its first button.
 */
export class BrowserNotificationService implements NotificationService {
  readonly #activeNotifications = new Set<Notification>();
  readonly #actionCallbacks = new Set<NotificationActionCallback>();
  readonly #workerListeners = new Set<() => void>();
  #serviceWorkerRegistered = false;

  constructor() {
    // Not awaited: a send before the registration finished takes the page-level path.
    void this.initializeServiceWorker();
  }

  isSupported(): boolean {
    return typeof window !== 'undefined' && 'Notification' in window;
  }

  async initializeServiceWorker(): Promise<void> {
    this.#serviceWorkerRegistered = await registerNotificationWorker();
  }

  /** Never asks the user: only a permission already granted counts. */
  async checkPermission(): Promise<boolean> {
    try {
      return this.isSupported() && Notification.permission === 'granted';
    } catch {
      return false;
    }
  }

  async requestPermission(): Promise<boolean> {
    if (!this.isSupported()) return false;
    try {
      return (await Notification.requestPermission()) === 'granted';
    } catch {
      return false;
    }
  }

  async sendNotification(request: NotificationRequest): Promise<ShownNotification> {
    if (!this.isSupported()) throw new Error('Notifications not supported in this browser');
    if (!(await this.checkPermission())) throw new Error('Notification permission not granted');

    const options: NotificationOptions = {
      body: request.body,
      icon: request.icon ?? DEFAULT_ICON,
      tag: NOTIFICATION_TAG,
      requireInteraction: request.persistent ?? false,
      silent: request.sound === 'default',
    };
    const buttons = request.buttons ?? [];
    const workers = serviceWorkers();
    if (this.#serviceWorkerRegistered && buttons.length > 0 && workers) {
      try {
        const registration = await workers.ready;
        const actions = buttons.map(({ label, action }) => ({ action, title: label }));
        await registration.showNotification(request.title, { ...options, actions } as WorkerNotificationOptions);
        return { withdraw: () => closeWorkerNotification(registration, request.title) };
      } catch (error) {
        console.warn('Failed to show service worker notification, falling back:', error);
      }
    }
    const notification = this.#showOnPage(request.title, options, buttons, request.duration);
    return { withdraw: async () => notification.close() };
  }

  onNotificationAction(callback: NotificationActionCallback): () => void {
    this.#actionCallbacks.add(callback);
    const workers = serviceWorkers();
    if (!workers) return () => this.#actionCallbacks.delete(callback);

    const onMessage = (event: MessageEvent) => {
      if (!isWorkerActionMessage(event.data)) return;
      this.#call(callback, event.data.action);
    };
    const stopListening = () => {
      workers.removeEventListener('message', onMessage);
      this.#workerListeners.delete(stopListening);
    };
    workers.addEventListener('message', onMessage);
    this.#workerListeners.add(stopListening);
    return () => {
      this.#actionCallbacks.delete(callback);
      stopListening();
    };
  }

  /** Calls every registered callback with `action`; one that fails does not stop the others. */
  triggerAction(action: string): void {
    for (const callback of [...this.#actionCallbacks]) this.#call(callback, action);
  }

  cleanup(): void {
    for (const notification of this.#activeNotifications) {
      try {
        notification.close();
      } catch (error) {
        console.error('Error closing notification:', error);
      }
    }
    this.#activeNotifications.clear();
    this.#actionCallbacks.clear();
    // Worker messages too, so that nothing of this service calls back after its cleanup.
    for (const stopListening of [...this.#workerListeners]) stopListening();
  }

  #showOnPage(
    title: string,
    options: NotificationOptions,
    buttons: readonly NotificationButton[],
    duration: NotificationRequest['duration'],
  ): Notification {
    const notification = new Notification(title, options);
    this.#activeNotifications.add(notification);
    const forget = () => this.#activeNotifications.delete(notification);
    notification.onclick = () => {
      window.focus();
      if (buttons.length > 0) this.triggerAction(buttons[0].action);
      notification.close();
    };
    notification.onclose = forget;
    notification.onerror = (event) => {
      console.error('Browser notification error:', event);
      forget();
    };
    if (duration === 'short') setTimeout(() => notification.close(), SHORT_NOTIFICATION_MS);
    return notification;
  }

  #call(callback: NotificationActionCallback, action: string): void {
    try {
      callback(action);
    } catch (error) {
      console.error('Error triggering notification action:', error);
    }
  }
}
