import { SettingsCard } from './SettingsCard';
import { SwitchRow } from './SettingRow';
import { useAutostart } from './useAutostart';

export function AutoStartCard() {
  const { enabled, toggle } = useAutostart();
  return (
    <SettingsCard title="Auto Start">
      <SwitchRow id="auto-start" label="Start on system boot" checked={enabled} onChange={toggle} />
    </SettingsCard>
  );
}
