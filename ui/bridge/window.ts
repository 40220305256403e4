import { listen, type UnlistenFn } from './events';
import { invoke } from './invoke';

export const CLOSE_REQUESTED_EVENT = 'window://close-requested';

/** 'critical' asks until the window comes to the front, 'informational' asks once; null clears. */
export type UserAttentionType = 'critical' | 'informational';

/** Handed to close-request handlers; a handler that calls preventDefault() keeps the window. */
export class CloseRequestedEvent {
  readonly event = CLOSE_REQUESTED_EVENT;
  #prevented = false;

  constructor(readonly windowLabel: string) {}

  preventDefault(): void {
    this.#prevented = true;
  }

  isPreventDefault(): boolean {
    return this.#prevented;
  }
}

export type CloseRequestedHandler = (event: CloseRequestedEvent) => void | Promise<void>;

/** The host window the page runs in, driven through the window service's commands. */
export class AppWindow {
  readonly #closeHandlers = new Set<CloseRequestedHandler>();
  #closeSubscription: Promise<UnlistenFn> | null = null;

  constructor(readonly label: string) {}

  isVisible(): Promise<boolean> {
    return this.#command('is_visible');
  }
  isMinimized(): Promise<boolean> {
    return this.#command('is_minimized');
  }
  show(): Promise<void> {
    return this.#command('show');
  }
  hide(): Promise<void> {
    return this.#command('hide');
  }
  unminimize(): Promise<void> {
    return this.#command('unminimize');
  }
  setFocus(): Promise<void> {
    return this.#command('set_focus');
  }
  destroy(): Promise<void> {
    return this.#command('destroy');
  }
  requestUserAttention(kind: UserAttentionType | null): Promise<void> {
    return this.#command('request_user_attention', { value: kind });
  }

  /**
   * Runs `handler` when the user asks to close this window. The host holds the close back while
   * the page listens; after every handler has run, the window is destroyed unless one of them
   * called preventDefault(). Resolves with a function that removes the handler.
   */
  async onCloseRequested(handler: CloseRequestedHandler): Promise<UnlistenFn> {
    this.#closeHandlers.add(handler);
    // One host registration for all handlers, so that one request runs them all with one event
    // object and destroys the window at most once.
    const subscription = (this.#closeSubscription ??= listen<{ label?: string }>(CLOSE_REQUESTED_EVENT, (event) => {
      if (event.payload?.label === undefined || event.payload.label === this.label) void this.#handleCloseRequest();
    }));
    try {
      await subscription;
    } catch (error) {
      this.#closeHandlers.delete(handler);
      if (this.#closeHandlers.size === 0 && this.#closeSubscription === subscription) this.#closeSubscription = null;
      throw error;
    }
    let active = true;
    return () => {
      if (!active) return;
      active = false;
      this.#closeHandlers.delete(handler);
      if (this.#closeHandlers.size > 0 || this.#closeSubscription !== subscription) return;
      this.#closeSubscription = null;
      void subscription.then((unlisten) => unlisten());
    };
  }

  async #handleCloseRequest(): Promise<void> {
    const request = new CloseRequestedEvent(this.label);
    for (const handler of [...this.#closeHandlers]) {
      try {
        await handler(request);
      } catch (error) {
        console.error('Close-request handler failed:', error);
      }
    }
    if (request.isPreventDefault()) return;
    try {
      await this.destroy();
    } catch (error) {
      console.error(`Failed to destroy window ${this.label} after a close request:`, error);
    }
  }

  #command<T>(name: string, args: Record<string, unknown> = {}): Promise<T> {
    return invoke<T>(`plugin:window|${name}`, { label: this.label, ...args });
  }
}

const mainWindow = new AppWindow('main');

/** The window this page runs in: the host's main window. */
export function getCurrentWindow(): AppWindow {
  return mainWindow;
}
