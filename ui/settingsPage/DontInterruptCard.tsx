import { useSettings } from '../settings';
import { MinutesInput } from './MinutesInput';
import { SettingsCard } from './SettingsCard';
import { SwitchRow } from './SettingRow';

export function DontInterruptCard() {
  const { settings, updateSettings } = useSettings();
  return (
    <SettingsCard title="Don't interrupt">
      <SwitchRow
        id="hold-breaks"
        label="Hold breaks while I present"
        description="While do-not-disturb is on or a full-screen window is in front, a break waits until that ends."
        checked={settings.holdBreaksWhenBusy}
        onChange={() => updateSettings({ holdBreaksWhenBusy: !settings.holdBreaksWhenBusy })}
      />
      <MinutesInput field="holdAtMostMinutes" id="hold-at-most" label="Hold at most (minutes)" />
    </SettingsCard>
  );
}
