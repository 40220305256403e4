import { useSettings } from '../settings';
import { MinutesInput } from './MinutesInput';
import { SettingsCard } from './SettingsCard';
import { SwitchRow } from './SettingRow';

export function AwayCard() {
  const { settings, updateSettings } = useSettings();
  return (
    <SettingsCard title="Away from the computer">
      <SwitchRow
        id="away-aware"
        label="Notice when I'm away"
        description="Pause the focus while you're away; time away as long as a break counts as one."
        checked={settings.awayAware}
        onChange={() => updateSettings({ awayAware: !settings.awayAware })}
      />
      <MinutesInput field="awayAfterMinutes" id="away-after" label="Away after (minutes)" />
    </SettingsCard>
  );
}
