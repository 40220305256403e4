import { CountdownPanel } from '../timer/CountdownPanel';

/** The window's content: for now one focus countdown. */
export function App() {
  return (
    <main className="flex min-h-full flex-col items-center justify-center gap-8 p-6">
      <header className="flex items-center gap-3">
        <img src="/icon.png" alt="" className="size-9 rounded-lg" />
        <span className="text-lg font-semibold tracking-tight">Stillwander</span>
      </header>
      <CountdownPanel initialTime={25 * 60} />
    </main>
  );
}
