import { toast } from 'sonner';
import { Button } from '../components/button';
import { useSettings } from '../settings';
import { durationPresets } from './presets';
import { SettingsCard } from './SettingsCard';

export function PresetsCard() {
  const { updateSettings } = useSettings();
  return (
    <SettingsCard title="Quick Presets">
      <div className="flex gap-4">
        {durationPresets.map((preset) => (
          <Button
            key={preset.name}
            variant="outline"
            className="flex-1"
            onClick={() => {
              updateSettings(preset.durations);
              toast.success(`Applied ${preset.name} preset`);
            }}
          >
            {preset.label}
          </Button>
        ))}
      </div>
    </SettingsCard>
  );
}
