import { SettingsProvider, useSettings } from '../settings';
import { CountdownPanel } from '../timer/CountdownPanel';

/** The window's content: for now one focus countdown, as long as the stored focus length. */
export function App() {
  return (
    <SettingsProvider>
      <main className="flex min-h-full flex-col items-center justify-center gap-8 p-6">
        <header className="flex items-center gap-3">
          <img src="/icon.png" alt="" className="size-9 rounded-lg" />
          <span className="text-lg font-semibold tracking-tight">Stillwander</span>
        </header>
        <FocusCountdown />
      </main>
    </SettingsProvider>
  );
}

/** Shows the default length while the settings load, then restarts from the stored one. */
function FocusCountdown() {
  const { settings } = useSettings();
  return <CountdownPanel initialTime={settings.focusDuration} />;
}
