import { useEffect, useRef } from 'react';
import { toast, useSonner, type ToastT } from 'sonner';

const kinds = ['success', 'info', 'warning', 'error'] as const;
const isKind = (type: ToastT['type']): type is (typeof kinds)[number] => kinds.some((kind) => kind === type);

/** Puts `message` back in its place with another length, keeping everything else about it. */
function lastFor(message: ToastT, duration: number | undefined) {
  const again = isKind(message.type) ? toast[message.type] : toast.message;
  again(message.title, { id: message.id, duration, dismissible: message.dismissible });
}

/**
 * Keeps the messages beyond the first `visible` (newest first) from running out while they are
 * out of view: the message area counts every message's time from when it is raised, so a fourth
 * raised with three others would end unseen together with them. A message waiting its turn
 * stays until it comes into view, and then has its whole length.
 */
export function useMessagesWaitTheirTurn(visible: number) {
  const { toasts } = useSonner();
  // Of each message waiting its turn: the length its sender gave (undefined for the default).
  const waiting = useRef(new Map<ToastT['id'], number | undefined>());
  useEffect(() => {
    const lengths = waiting.current;
    for (const id of lengths.keys()) if (!toasts.some((message) => message.id === id)) lengths.delete(id);
    toasts.forEach((message, place) => {
      if (place >= visible) {
        // Held already, or staying by itself; a sender's new length while it waits is kept for later.
        if (message.duration === Infinity || message.type === 'loading') return;
        lengths.set(message.id, message.duration);
        lastFor(message, Infinity);
      } else if (lengths.has(message.id)) {
        const duration = lengths.get(message.id);
        lengths.delete(message.id);
        if (message.type !== 'loading') lastFor(message, duration);
      }
    });
  }, [toasts, visible]);
}
