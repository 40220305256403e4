import { isHostPresent } from '../bridge';
import { BrowserNotificationService } from './BrowserNotificationService';
import { NativeNotificationService } from './NativeNotificationService';
import type { NotificationService } from './NotificationService';

/** A new service over the host's toast command inside the host, over the browser's API otherwise. */
export function createNotificationService(): NotificationService {
  return isHostPresent() ? new NativeNotificationService() : new BrowserNotificationService();
}
