import { Clock } from 'lucide-react';
import { MinutesInput } from './MinutesInput';
import type { MinutesField } from './durationField';
import { SettingsCard } from './SettingsCard';

const fields: ReadonlyArray<{ field: MinutesField; id: string; label: string }> = [
  { field: 'focusDuration', id: 'focus-duration', label: 'Focus Duration (minutes)' },
  { field: 'breakDuration', id: 'break-duration', label: 'Break Duration (minutes)' },
  { field: 'snoozeDuration', id: 'snooze-duration', label: 'Snooze Duration (minutes)' },
];

export function IntervalsCard() {
  return (
    <SettingsCard title="Intervals" icon={Clock}>
      {fields.map((props) => (
        <MinutesInput key={props.id} {...props} />
      ))}
    </SettingsCard>
  );
}
