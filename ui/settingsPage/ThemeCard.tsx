import { Palette } from 'lucide-react';
import { useTheme } from '../theme';
import { SettingsCard } from './SettingsCard';
import { SwitchRow } from './SettingRow';

export function ThemeCard() {
  const { isDark, toggleTheme } = useTheme();
  return (
    <SettingsCard
      title="Theme"
      icon={Palette}
      description={
        <>
          🧑🎨 <em>New themes coming soon...</em>
        </>
      }
    >
      <SwitchRow id="dark-mode" label="Dark Mode" checked={isDark} onChange={toggleTheme} />
    </SettingsCard>
  );
}
