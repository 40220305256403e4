import { isHostPresent } from './hostPresence';

// Only strings cross between the page's script world and the host's isolated relay world, so
// every message travels as JSON text in the `detail` of a DOM event on `document`.
export const INVOKE_EVENT = 'stillwander:invoke';
export const REPLY_EVENT = 'stillwander:reply';
export const MESSAGE_EVENT = 'stillwander:message';

/** A message the host pushes into the page: a named event or one message on a channel. */
export type HostMessage =
  { kind: 'event'; event: string; payload: unknown } | { kind: 'channel'; channel: number; message: unknown };

type PendingCall = { resolve: (value: unknown) => void; reject: (error: Error) => void };

const pendingCalls = new Map<number, PendingCall>();
const messageRoutes: Array<(message: HostMessage) => void> = [];
let nextCallId = 1;
let attached = false;

/** Sends one command to the host and settles with its answer or its failure text. */
export function sendCommand(cmd: string, args: Record<string, unknown>): Promise<unknown> {
  if (!isHostPresent()) {
    return Promise.reject(
      new Error(`Cannot call ${cmd}: the Stillwander host is not present (the UI runs in a plain browser)`),
    );
  }
  attachToDocument();
  const id = nextCallId++;
  let detail: string;
  try {
    detail = JSON.stringify({ id, cmd, args });
  } catch (error) {
    return Promise.reject(new Error(`Cannot call ${cmd}: its arguments are not JSON (${String(error)})`));
  }
  return new Promise((resolve, reject) => {
    // Registered before dispatching: a relay may answer from inside the dispatch.
    pendingCalls.set(id, { resolve, reject });
    document.dispatchEvent(new CustomEvent(INVOKE_EVENT, { detail }));
  });
}

/** Adds a consumer of host-pushed messages (events, channel messages). */
export function routeHostMessages(route: (message: HostMessage) => void): void {
  messageRoutes.push(route);
  attachToDocument();
}

function attachToDocument(): void {
  if (attached) return;
  attached = true;
  document.addEventListener(REPLY_EVENT, (event) => settleCall(readDetail(event)));
  document.addEventListener(MESSAGE_EVENT, (event) => deliverMessage(readDetail(event)));
}

function readDetail(event: Event): Record<string, unknown> | null {
  const detail = (event as CustomEvent<unknown>).detail;
  try {
    const parsed: unknown = typeof detail === 'string' ? JSON.parse(detail) : null;
    if (parsed !== null && typeof parsed === 'object' && !Array.isArray(parsed)) {
      return parsed as Record<string, unknown>;
    }
  } catch {
    // reported below like any other malformed message
  }
  console.error(`Ignored malformed ${event.type} message:`, detail);
  return null;
}

function settleCall(reply: Record<string, unknown> | null): void {
  if (!reply || typeof reply.id !== 'number') return;
  const call = pendingCalls.get(reply.id);
  if (!call) return;
  pendingCalls.delete(reply.id);
  if (reply.ok === true) call.resolve(reply.value ?? null);
  else call.reject(new Error(typeof reply.error === 'string' ? reply.error : 'The host refused the call'));
}

function deliverMessage(message: Record<string, unknown> | null): void {
  if (!message) return;
  let routed: HostMessage;
  if (typeof message.event === 'string') {
    routed = { kind: 'event', event: message.event, payload: message.payload ?? null };
  } else if (typeof message.channel === 'number') {
    routed = { kind: 'channel', channel: message.channel, message: message.message ?? null };
  } else {
    console.error('Ignored host message without event or channel:', message);
    return;
  }
  for (const route of messageRoutes) route(routed);
}
