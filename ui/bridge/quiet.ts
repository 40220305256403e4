import { listen, type UnlistenFn } from './events';
import { fieldsOf } from './fields';
import { invoke } from './invoke';

/** Why the user is not to be disturbed now. */
export type QuietReason = 'do-not-disturb' | 'fullscreen';

/** The host's word that the user began or stopped asking not to be disturbed. */
export interface QuietChange {
  quiet: boolean;
  reason: QuietReason;
}

/** Whether the user asks not to be disturbed right now, and why; no reason while not quiet. */
export interface QuietState {
  quiet: boolean;
  reason: QuietReason | null;
}

const reasons: readonly unknown[] = ['do-not-disturb', 'fullscreen'] satisfies QuietReason[];

const isQuietReason = (reason: unknown): reason is QuietReason => reasons.includes(reason);

/** The payload as a quiet change, or null when it is not one (the page never trusts a shape). */
export function readQuietChange(payload: unknown): QuietChange | null {
  const fields = fieldsOf(payload);
  if (!fields || typeof fields.quiet !== 'boolean' || !isQuietReason(fields.reason)) return null;
  return { quiet: fields.quiet, reason: fields.reason };
}

/** The host's answer as a quiet state, or null when it is not one; being quiet takes a reason. */
export function readQuietState(answer: unknown): QuietState | null {
  const fields = fieldsOf(answer);
  if (!fields || typeof fields.quiet !== 'boolean') return null;
  const { quiet, reason } = fields;
  if (reason === null && !quiet) return { quiet, reason };
  return isQuietReason(reason) ? { quiet, reason } : null;
}

/** Calls `handler` with every well-formed quiet change the host reports. */
export function onQuietChange(handler: (change: QuietChange) => void): Promise<UnlistenFn> {
  return listen('quiet', ({ payload }) => {
    const change = readQuietChange(payload);
    if (change) handler(change);
    else console.warn('Ignored a malformed quiet event:', payload);
  });
}

/** Asks the host whether the user is not to be disturbed now; null when its answer is malformed. */
export async function getQuietState(): Promise<QuietState | null> {
  const answer = await invoke('plugin:presence|quiet_state');
  const state = readQuietState(answer);
  if (!state) console.warn('Ignored a malformed quiet state:', answer);
  return state;
}
