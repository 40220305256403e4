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
  checked: boolean;
  onChange(): void;
}

/** A labelled on/off switch; `onChange` decides what a press does with the current state. */
export function SwitchRow({ id, label, checked, onChange }: SwitchRowProps) {
  return (
    <SettingRow id={id} label={label}>
      <Switch id={id} checked={checked} onCheckedChange={onChange} />
    </SettingRow>
  );
}
