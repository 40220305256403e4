import { useSettings } from '../settings';
import { CountdownPanel } from '../timer/CountdownPanel';

/** The timer view until the session view takes its place: a focus countdown of the stored length. */
export function TimerPlaceholder() {
  const { settings } = useSettings();
  return (
    <div className="flex flex-1 items-center justify-center p-6">
      <CountdownPanel initialTime={settings.focusDuration} />
    </div>
  );
}

/** The settings view until the settings page takes its place. */
export function SettingsPlaceholder() {
  return (
    <section className="mx-auto w-full max-w-2xl p-6">
      <h2 className="text-2xl font-semibold tracking-tight">Settings</h2>
    </section>
  );
}
