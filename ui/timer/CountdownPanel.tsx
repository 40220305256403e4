import { useCountdown } from './useCountdown';

const button =
  'rounded-xl px-5 py-2.5 text-sm font-semibold transition focus-visible:outline-2 focus-visible:outline-offset-2 ' +
  'focus-visible:outline-teal-400 disabled:cursor-not-allowed disabled:opacity-40';

/** A focus countdown with its controls. */
export function CountdownPanel({ initialTime }: { initialTime: number }) {
  const { timeLeft, progress, isRunning, startTimer, pauseTimer, resetTimer, formatTime } = useCountdown(initialTime);

  return (
    <section
      aria-label="Focus timer"
      className="w-full max-w-sm rounded-3xl bg-white p-8 text-center shadow-xl ring-1 ring-slate-900/5 dark:bg-slate-900 dark:shadow-black/40 dark:ring-white/10"
    >
      <h1 className="text-xs font-semibold uppercase tracking-[0.25em] text-teal-700 dark:text-teal-300">Focus</h1>
      <p role="timer" className="mt-4 text-7xl font-semibold tabular-nums tracking-tight">
        {formatTime(timeLeft)}
      </p>
      <div
        role="progressbar"
        aria-label="Elapsed"
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={Math.round(progress)}
        className="mt-6 h-1.5 overflow-hidden rounded-full bg-slate-200 dark:bg-slate-800"
      >
        <div className="h-full rounded-full bg-teal-500 transition-[width] duration-700" style={{ width: `${progress}%` }} />
      </div>
      <div className="mt-8 flex justify-center gap-3">
        <button
          type="button"
          onClick={startTimer}
          disabled={isRunning}
          className={`${button} bg-teal-500 text-slate-950 hover:bg-teal-400`}
        >
          Start
        </button>
        <button
          type="button"
          onClick={pauseTimer}
          disabled={!isRunning}
          className={`${button} bg-slate-200 text-slate-900 hover:bg-slate-300 dark:bg-slate-800 dark:text-slate-100 dark:hover:bg-slate-700`}
        >
          Pause
        </button>
        <button
          type="button"
          onClick={resetTimer}
          className={`${button} text-slate-600 hover:bg-slate-100 dark:text-slate-300 dark:hover:bg-slate-800`}
        >
          Reset
        </button>
      </div>
    </section>
  );
}
