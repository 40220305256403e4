import { listen, type UnlistenFn } from './events';
import { invoke } from './invoke';

/** Why the user counts as away. */
export type AbsenceReason = 'idle' | 'locked' | 'asleep';

/** The host's word that the user left the computer or came back. */
export interface PresenceChange {
  state: 'away' | 'present';
  reason: AbsenceReason;
  /** When the absence began (the last input, or the moment of locking or sleeping), ms since the epoch. */
  since: number;
}

const reasons: readonly string[] = ['idle', 'locked', 'asleep'] satisfies AbsenceReason[];

/** The payload as a presence change, or null when it is not one (the page never trusts a shape). */
export function readPresenceChange(payload: unknown): PresenceChange | null {
  if (typeof payload !== 'object' || payload === null) return null;
  const { state, reason, since } = payload as Record<string, unknown>;
  if (state !== 'away' && state !== 'present') return null;
  if (typeof reason !== 'string' || !reasons.includes(reason)) return null;
  if (typeof since !== 'number' || !Number.isFinite(since)) return null;
  return { state, reason: reason as AbsenceReason, since };
}

/** Calls `handler` with every well-formed presence change the host reports. */
export function onPresenceChange(handler: (change: PresenceChange) => void): Promise<UnlistenFn> {
  return listen('presence', ({ payload }) => {
    const change = readPresenceChange(payload);
    if (change) handler(change);
    else console.warn('Ignored a malformed presence event:', payload);
  });
}

/** Sets after how many seconds without input the user counts as away; 0 stops watching idle time. */
export async function watchIdleTime(idleSeconds: number): Promise<void> {
  await invoke('plugin:presence|configure', { idleSeconds });
}
