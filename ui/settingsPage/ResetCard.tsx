import { RotateCcw } from 'lucide-react';
import { toast } from 'sonner';
import { Button } from '../components/button';
import { useSettings } from '../settings';
import { SettingsCard } from './SettingsCard';

/** Resets the settings record only: the theme and the start at login are not settings. */
export function ResetCard() {
  const { resetSettings } = useSettings();
  return (
    <SettingsCard title="Reset Settings" icon={RotateCcw}>
      <div>
        <Button
          variant="destructive"
          onClick={() => {
            resetSettings();
            toast.success('Settings reset to defaults');
          }}
        >
          Reset to Defaults
        </Button>
      </div>
    </SettingsCard>
  );
}
