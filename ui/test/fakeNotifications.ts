import { onTestFinished, vi } from 'vitest';

/** A page-level notification as the fake API made it: what it was given, and whether it is closed. */
export interface ShownNotification {
  title: string;
  options: NotificationOptions;
  closed: boolean;
  onclick: ((event: Event) => void) | null;
  onclose: ((event: Event) => void) | null;
  onerror: ((event: Event) => void) | null;
  close(): void;
  /** What a click of the user does. */
  click(): void;
}

export interface FakeNotificationApi {
  /** Every page-level notification created, oldest first. */
  shown: ShownNotification[];
  /** The state the page reads, and the answer a request gives. */
  permission: NotificationPermission;
  requestAnswer: NotificationPermission | Error;
}

/**
 * Puts a fake `Notification` on the window for the current test: it records what the code shows
 * and answers permission questions as the test says. Removed when the test ends.
 */
export function installFakeNotifications(permission: NotificationPermission = 'granted'): FakeNotificationApi {
  const api: FakeNotificationApi = { shown: [], permission, requestAnswer: permission };
  class FakeNotification implements ShownNotification {
    closed = false;
    onclick: ((event: Event) => void) | null = null;
    onclose: ((event: Event) => void) | null = null;
    onerror: ((event: Event) => void) | null = null;

    constructor(
      readonly title: string,
      readonly options: NotificationOptions = {},
    ) {
      api.shown.push(this);
    }
    static get permission() {
      return api.permission;
    }
    static async requestPermission() {
      if (api.requestAnswer instanceof Error) throw api.requestAnswer;
      return api.requestAnswer;
    }
    close() {
      if (this.closed) return;
      this.closed = true;
      this.onclose?.(new Event('close'));
    }
    click() {
      this.onclick?.(new Event('click'));
    }
  }
  vi.stubGlobal('Notification', FakeNotification);
  onTestFinished(() => void vi.unstubAllGlobals());
  return api;
}

export interface FakeServiceWorkers {
  /** The registrations asked for, as [script URL, options]. */
  registered: Array<[string, RegistrationOptions | undefined]>;
  /** Notifications the worker was asked to show, as [title, options]. */
  workerShown: Array<[string, NotificationOptions & { actions?: unknown }]>;
  /** The titles of the worker's notifications the page closed, in order. */
  workerClosed: string[];
  /** Settles the pending registration: with success, or with the given failure. */
  finishRegistration(failure?: Error): void;
  /** Makes the worker's showNotification fail. */
  failShowing(error: Error): void;
  /** A message of the worker to the page. */
  postFromWorker(data: unknown): void;
  /** Listeners of worker messages that are still attached. */
  messageListeners(): number;
}

/**
 * Gives `navigator` a fake service-worker container for the current test. A registration waits
 * until the test finishes it (at once with `settled`), so a test can act while it is under way.
 */
export function installFakeServiceWorkers({ settled = true } = {}): FakeServiceWorkers {
  const target = new EventTarget();
  let listeners = 0;
  let showFailure: Error | null = null;
  const finishers: Array<(failure?: Error) => void> = [];
  const registration = {
    scope: 'http://localhost/',
    showNotification: async (title: string, options: NotificationOptions) => {
      if (showFailure) throw showFailure;
      workers.workerShown.push([title, options]);
    },
    // The browser keeps one notification per tag: the one shown last under it.
    getNotifications: async ({ tag }: { tag: string }) =>
      workers.workerShown
        .filter(([, options]) => options.tag === tag)
        .slice(-1)
        .map(([title]) => ({ title, close: () => void workers.workerClosed.push(title) })),
  };
  const container = {
    ready: Promise.resolve(registration),
    register(url: string, options?: RegistrationOptions) {
      workers.registered.push([url, options]);
      return new Promise((resolve, reject) => {
        const finish = (failure?: Error) => (failure ? reject(failure) : resolve(registration));
        if (settled) finish();
        else finishers.push(finish);
      });
    },
    addEventListener(type: string, listener: EventListener) {
      if (type === 'message') listeners += 1;
      target.addEventListener(type, listener);
    },
    removeEventListener(type: string, listener: EventListener) {
      if (type === 'message') listeners -= 1;
      target.removeEventListener(type, listener);
    },
  };
  const workers: FakeServiceWorkers = {
    registered: [],
    workerShown: [],
    workerClosed: [],
    finishRegistration: (failure) => finishers.splice(0).forEach((finish) => finish(failure)),
    failShowing: (error) => void (showFailure = error),
    postFromWorker: (data) => void target.dispatchEvent(new MessageEvent('message', { data })),
    messageListeners: () => listeners,
  };
  Object.defineProperty(navigator, 'serviceWorker', { configurable: true, value: container });
  onTestFinished(() => void delete (navigator as { serviceWorker?: unknown }).serviceWorker);
  return workers;
}
