import { Bell } from 'lucide-react';
import { Button } from '../components/button';
import { NOTIFICATION_ACTIONS, useNotificationContext, type NotificationRequest } from '../notifications';
import { useSettings } from '../settings';
import { SettingsCard } from './SettingsCard';
import { SwitchRow } from './SettingRow';

/** Its button only reaches the coordinator, which logs it as an action it has no use for. */
export const testNotification: NotificationRequest = {
  title: 'Test Notification',
  body: 'This is a test notification to verify your settings.',
  duration: 'short',
  sound: 'im',
  buttons: [{ label: 'It works!', action: NOTIFICATION_ACTIONS.TEST_BUTTON }],
};

export function NotificationsCard() {
  const { settings, updateSettings } = useSettings();
  const { sendNotification } = useNotificationContext();
  return (
    <SettingsCard title="Notifications" icon={Bell}>
      <SwitchRow
        id="allow-notifications"
        label="Enable Notifications"
        checked={settings.allowNotifications}
        onChange={() => updateSettings({ allowNotifications: !settings.allowNotifications })}
      />
      <div>
        {/* The coordinator sends nothing while notifications are off and logs its failures. */}
        <Button variant="outline" onClick={() => sendNotification(testNotification).catch(() => {})}>
          Test Notification
        </Button>
      </div>
    </SettingsCard>
  );
}
