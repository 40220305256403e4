import { Clock } from 'lucide-react';
import { Input } from '../components/input';
import { useDurationField, type DurationField } from './durationField';
import { SettingRow } from './SettingRow';
import { SettingsCard } from './SettingsCard';

const fields: ReadonlyArray<{ field: DurationField; id: string; label: string }> = [
  { field: 'focusDuration', id: 'focus-duration', label: 'Focus Duration (minutes)' },
  { field: 'breakDuration', id: 'break-duration', label: 'Break Duration (minutes)' },
  { field: 'snoozeDuration', id: 'snooze-duration', label: 'Snooze Duration (minutes)' },
];

export function IntervalsCard() {
  return (
    <SettingsCard title="Intervals" icon={Clock}>
      {fields.map((props) => (
        <DurationInput key={props.id} {...props} />
      ))}
    </SettingsCard>
  );
}

/** Minutes as a plain text field: a number field would take signs, points and its spin buttons. */
function DurationInput({ field, id, label }: { field: DurationField; id: string; label: string }) {
  const binding = useDurationField(field);
  return (
    <SettingRow id={id} label={label}>
      <Input id={id} type="text" inputMode="numeric" pattern="[0-9]*" className="w-24" {...binding} />
    </SettingRow>
  );
}
