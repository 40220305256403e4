import { invoke } from './invoke';
import { routeHostMessages } from './transport';

/** An event as a handler receives it. */
export interface HostEvent<T> {
  event: string;
  payload: T;
}

export type EventHandler<T> = (event: HostEvent<T>) => void;
export type UnlistenFn = () => void;

// The host keeps one registration per event name and window; the page fans each delivered
// event out to all of its handlers. `registered` settles when the host has taken the name.
interface Subscription {
  handlers: Set<EventHandler<unknown>>;
  registered: Promise<unknown>;
}

const subscriptions = new Map<string, Subscription>();

routeHostMessages((message) => {
  if (message.kind !== 'event') return;
  const subscription = subscriptions.get(message.event);
  if (!subscription) return;
  for (const handler of [...subscription.handlers]) {
    try {
      handler({ event: message.event, payload: message.payload });
    } catch (error) {
      console.error(`Handler of event ${message.event} failed:`, error);
    }
  }
});

/**
 * Calls `handler` for every `event` the host emits to this window. Resolves, once the host
 * delivers the event, with a function that removes the handler again.
 */
export async function listen<T = unknown>(event: string, handler: EventHandler<T>): Promise<UnlistenFn> {
  const added = handler as EventHandler<unknown>;
  let subscription = subscriptions.get(event);
  if (!subscription) {
    subscription = { handlers: new Set(), registered: invoke('plugin:event|listen', { event }) };
    subscriptions.set(event, subscription);
  }
  subscription.handlers.add(added);
  try {
    await subscription.registered;
  } catch (error) {
    removeHandler(event, subscription, added, false);
    throw error;
  }
  let listening = true;
  return () => {
    if (!listening) return;
    listening = false;
    removeHandler(event, subscription, added, true);
  };
}

/** Emits an event through the host to every listener of its name (this window included). */
export async function emit(event: string, payload?: unknown): Promise<void> {
  await invoke('plugin:event|emit', { event, payload: payload ?? null });
}

function removeHandler(
  event: string,
  subscription: Subscription,
  handler: EventHandler<unknown>,
  hostHasName: boolean,
): void {
  subscription.handlers.delete(handler);
  if (subscription.handlers.size > 0 || subscriptions.get(event) !== subscription) return;
  subscriptions.delete(event);
  if (!hostHasName) return;
  invoke('plugin:event|unlisten', { event }).catch((error: unknown) => {
    console.error(`Failed to stop listening to ${event}:`, error);
  });
}
