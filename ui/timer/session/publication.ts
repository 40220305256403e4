import { Listeners } from '../../components/listeners';
import type { Settings } from '../../settings';
import type { TimerStatus } from '../../tray';
import { idleSecondsFor } from './away';
import { sameFields, type SessionView } from './sessionView';

/** What the session tells the host besides its view. */
export interface PublicationHost {
  publish(status: TimerStatus): void;
  /** After how many seconds without input the user counts as away; 0: idle time doesn't matter now. */
  watchIdleTime(seconds: number): void;
}

/** The tray's status of the session as `view` shows it; a break due, announced or held back, is marked waiting. */
export function timerStatus(view: SessionView, isBreakDue: boolean): TimerStatus {
  return {
    timeLeft: view.timeLeft,
    nextBreakType: view.nextBreakType,
    isPaused: view.isPaused,
    isBreak: view.isBreak,
    ...(isBreakDue && { isBreakWaiting: true }),
  };
}

/**
 * The idle time for the host to watch. It matters while a phase runs, a break is due or a focus is
 * held for the user: only then is the host asked to watch it, so it has nothing to look at while
 * the timer stands.
 */
export function idleSecondsToWatch(
  settings: Settings,
  { isPaused, holdsFocus, isBreakDue }: { isPaused: boolean; holdsFocus: boolean; isBreakDue: boolean },
): number {
  const matters = settings.awayAware && (!isPaused || holdsFocus || isBreakDue);
  return matters ? idleSecondsFor(settings) : 0;
}

/**
 * What the session last published: its view to its listeners, its status and the idle time to
 * watch to the host. Each goes out again only when it differs from what went out last.
 */
export class Publication {
  readonly #listeners = new Listeners();
  #view: SessionView;
  #status: TimerStatus | null = null;
  #idleSeconds: number | null = null;

  constructor(view: SessionView) {
    this.#view = view;
  }

  get view(): SessionView {
    return this.#view;
  }

  subscribe(listener: () => void): () => void {
    return this.#listeners.add(listener);
  }

  showView(view: SessionView): void {
    if (sameFields(view, this.#view)) return;
    this.#view = view;
    this.#listeners.notify();
  }

  sendStatus(status: TimerStatus, host: PublicationHost): void {
    if (this.#status && sameFields(status, this.#status)) return;
    this.#status = status;
    host.publish(status);
  }

  sendIdleWatch(seconds: number, host: PublicationHost): void {
    if (seconds === this.#idleSeconds) return;
    this.#idleSeconds = seconds;
    host.watchIdleTime(seconds);
  }

  /** Forgets what the host was sent: a session attached anew tells it all again. */
  forgetSent(): void {
    this.#status = null;
    this.#idleSeconds = null;
  }
}
