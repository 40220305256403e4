import { useSettings } from '../settings';
import { SettingsCard } from './SettingsCard';
import { SwitchRow } from './SettingRow';

export function AutomationCard() {
  const { settings, updateSettings } = useSettings();
  return (
    <SettingsCard title="Automation" description="Automatic transitions between focus and break">
      <SwitchRow
        id="auto-break"
        label="Auto Start Break"
        checked={settings.autoBreak}
        onChange={() => updateSettings({ autoBreak: !settings.autoBreak })}
      />
      <SwitchRow
        id="auto-focus"
        label="Auto Start Focus"
        checked={settings.autoFocus}
        onChange={() => updateSettings({ autoFocus: !settings.autoFocus })}
      />
    </SettingsCard>
  );
}
