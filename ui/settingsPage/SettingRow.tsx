import type { ReactNode } from 'react';
import { Label } from '../components/label';
import { Switch } from '../components/switch';

/** A control with its label at the left and the control at the right; the label names it. */
export function SettingRow({ id, label, children }: { id: string; label: string; children: ReactNode }) {
  return (
    <div className="flex items-center justify-between gap-4">
      <Label htmlFor={id}>{label}</Label>
      {children}
    </div>
  );
}

interface SwitchRowProps {
  id: string;
  label: string;
  /** A sentence under the label saying what the switch does; screen readers read it with the switch. */
  description?: string;
  checked: boolean;
  onChange(): void;
}

/** A labelled on/off switch; `onChange` decides what a press does with the current state. */
export function SwitchRow({ id, label, description, checked, onChange }: SwitchRowProps) {
  const descriptionId = `${id}-description`;
  const control = (
    <Switch
      id={id}
      checked={checked}
      onCheckedChange={onChange}
      aria-describedby={description ? descriptionId : undefined}
    />
  );
  if (!description)
    return (
      <SettingRow id={id} label={label}>
        {control}
      </SettingRow>
    );
  return (
    <div className="flex items-center justify-between gap-4">
      <div className="flex flex-col gap-1.5">
        <Label htmlFor={id}>{label}</Label>
        <p id={descriptionId} className="text-sm text-muted-foreground">
          {description}
        </p>
      </div>
      {control}
    </div>
  );
}
