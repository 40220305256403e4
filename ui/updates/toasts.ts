import { toast } from 'sonner';

export type ToastKind = 'info' | 'success' | 'error' | 'loading';
export type ToastId = string | number;

/** A button of a message; pressing it runs `onClick` and closes the message. */
export interface ToastButton {
  label: string;
  onClick(): void;
}

export interface ToastMessage {
  kind: ToastKind;
  title: string;
  description?: string;
  /** Milliseconds in view; the message area's default when absent. Loading messages stay. */
  duration?: number;
  action?: ToastButton;
  cancel?: ToastButton;
}

/** Where the update manager's messages go. */
export interface Toasts {
  /** Shows a message, or puts it in the place of the message `replacing`. */
  show(message: ToastMessage, replacing?: ToastId): ToastId;
  dismiss(id: ToastId): void;
}

/** The messages of the shell's message area. */
export const messageAreaToasts: Toasts = {
  show({ kind, title, ...options }, replacing) {
    return toast[kind](title, replacing === undefined ? options : { ...options, id: replacing });
  },
  dismiss(id) {
    toast.dismiss(id);
  },
};
