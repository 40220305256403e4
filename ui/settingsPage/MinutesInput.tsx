import { Input } from '../components/input';
import { useMinutesField, type MinutesField } from './durationField';
import { SettingRow } from './SettingRow';

/** Minutes as a plain text field: a number field would take signs, points and its spin buttons. */
export function MinutesInput({ field, id, label }: { field: MinutesField; id: string; label: string }) {
  const binding = useMinutesField(field);
  return (
    <SettingRow id={id} label={label}>
      <Input id={id} type="text" inputMode="numeric" pattern="[0-9]*" className="w-24" {...binding} />
    </SettingRow>
  );
}
