import { invoke, listen, type UnlistenFn } from '../bridge';
import type {
  NotificationActionCallback,
  NotificationRequest,
  NotificationService,
  ShownNotification,
} from './NotificationService';

export const SEND_NOTIFICATION_COMMAND = 'send_custom_notification';
export const WITHDRAW_NOTIFICATION_COMMAND = 'plugin:notification|withdraw';
export const NOTIFICATION_ACTION_EVENT = 'notification-action';

/**
 * Shows notifications through the host's own toast command and hears pressed buttons as the
 * host event `notification-action`. The page's `Notification` object is the host's too, so its
 * permission state is the host's answer.
 */
export class NativeNotificationService implements NotificationService {
  readonly #eventListeners: UnlistenFn[] = [];
  // Each cleanup starts a new generation. A subscription that completes under an older one was
  // given up while it was being set up: it is ended at once and never delivers.
  #generation = 0;

  async checkPermission(): Promise<boolean> {
    try {
      const state = Notification.permission;
      if (state !== 'default') return state === 'granted';
      return (await invoke<boolean | null>('plugin:notification|is_permission_granted')) === true;
    } catch {
      return false;
    }
  }

  async requestPermission(): Promise<boolean> {
    try {
      return (await Notification.requestPermission()) === 'granted';
    } catch {
      return false;
    }
  }

  async sendNotification(request: NotificationRequest): Promise<ShownNotification> {
    try {
      // The host answers the id the desktop's server gave the notification.
      const id = await invoke<number>(SEND_NOTIFICATION_COMMAND, {
        title: request.title,
        body: request.body,
        duration: request.duration || 'short',
        sound: request.sound || 'reminder',
        buttons: (request.buttons ?? []).map(({ label, action }) => [label, action]),
      });
      return { withdraw: () => invoke<null>(WITHDRAW_NOTIFICATION_COMMAND, { id }).then(() => {}) };
    } catch (error) {
      console.error('Host notification failed:', error);
      throw error;
    }
  }

  /** The returned function ends every subscription of this service, not only this one. */
  onNotificationAction(callback: NotificationActionCallback): () => void {
    const generation = this.#generation;
    const isCurrent = () => generation === this.#generation;
    listen<string>(NOTIFICATION_ACTION_EVENT, (event) => {
      if (isCurrent()) callback(event.payload);
    }).then(
      (unlisten) => {
        if (isCurrent()) this.#eventListeners.push(unlisten);
        else unlisten();
      },
      (error: unknown) => console.error('Failed to set up host notification listener:', error),
    );
    return () => this.cleanup();
  }

  cleanup(): void {
    this.#generation += 1;
    for (const unlisten of this.#eventListeners.splice(0)) {
      try {
        unlisten();
      } catch (error) {
        console.error('Failed to clean up host notification listener:', error);
      }
    }
  }
}
