import { Listeners } from '../../components/listeners';
import type { BreakType, Settings } from '../../settings';
import type { TimerStatus } from '../../tray';
import { breakExercises } from '../breakExercises';
import { Countdown, systemClock, type CountdownClock } from '../Countdown';
import { focusMessages, nextFocusMessages, pick, type Random } from './messages';
import { nextBreakType } from './rotation';
import { deriveView, sameFields, type SessionState, type SessionView } from './sessionView';

/** What the session asks of the world around it. None of it is awaited. */
export interface SessionEffects {
  announceBreak(type: BreakType): void;
  announceFocus(): void;
  /** Shows, restores and focuses the main window. */
  focusWindow(): void;
  publish(status: TimerStatus): void;
}

const noEffects: SessionEffects = {
  announceBreak: () => {},
  announceFocus: () => {},
  focusWindow: () => {},
  publish: () => {},
};

/**
 * What the phase-start test looks at. It reacts to a change of these, not to their values: the
 * test itself ("running, nothing elapsed") holds for the whole first second of a phase, and the
 * messages are picked once when it starts, not again on every other change in that second.
 */
interface PhaseStartInputs {
  isPaused: boolean;
  timeLeft: number;
  initialTime: number;
  isBreak: boolean;
  currentBreakType: BreakType;
  nextBreakType: BreakType;
}

export interface SessionControllerOptions {
  settings: Settings;
  clock?: CountdownClock;
  random?: Random;
}

/**
 * One session of focus phases and breaks over one countdown. Every operation runs its steps and
 * then, before anything else can happen, the follow-ups, in this order:
 *
 *   1. phase end: while a running phase stands at 0, it ends (focus end or break end);
 *   2. phase start: once the phase-start inputs moved, a phase running with nothing elapsed picks
 *      its messages;
 *   3. publication: the view goes to the listeners and the status to the tray, each only if it
 *      changed.
 *
 * A tick of the countdown is an operation with no steps of its own.
 *
 * The operations are fields bound to this controller, so they can be handed out as they are; they
 * read the settings and the state when they run, so a handler registered once acts on what is
 * current. Once detached, the controller acts on nothing, except that a break asked for still
 * brings the window forward.
 */
export class SessionController {
  readonly #countdown: Countdown;
  readonly #random: Random;
  readonly #listeners = new Listeners();
  #settings: Settings;
  #effects = noEffects;
  #state: SessionState;
  #view: SessionView;
  #published: TimerStatus | null = null;
  #attached = false;
  /**
   * Operations and follow-ups under way. Steps call the countdown, whose change notice comes back
   * here at once, and effects may call an operation in turn; the follow-ups wait until the
   * outermost one is done, so they only ever see the state after a whole list of steps.
   */
  #nesting = 0;
  /** The phase-start inputs as the follow-ups last saw them. */
  #lastPhaseStartInputs: PhaseStartInputs;

  constructor({ settings, clock = systemClock, random = Math.random }: SessionControllerOptions) {
    this.#settings = settings;
    this.#random = random;
    this.#countdown = new Countdown(settings.focusDuration, clock);
    this.#state = {
      isPaused: true,
      isBreak: false,
      currentBreakType: 'back',
      initialTime: this.#countdown.initialTime,
      isBreakDialogOpen: false,
      isCancelDialogOpen: false,
      activityMessage: pick(focusMessages, random),
      nextBreakLabel: '',
      nextFocusLabel: pick(nextFocusMessages, random),
    };
    this.#view = this.#derive();
    this.#lastPhaseStartInputs = this.#phaseStartInputs();
    this.#countdown.subscribe(() => this.#run(() => {}));
  }

  /** The view as of the last change; a new object after every change. */
  readonly getView = (): SessionView => this.#view;

  /** Calls `listener` after every change of the view; answers a function that stops it. */
  readonly subscribe = (listener: () => void): (() => void) => this.#listeners.add(listener);

  setEffects(effects: SessionEffects): void {
    this.#effects = effects;
  }

  setSettings(settings: Settings): void {
    this.#run(() => {
      const focusChanged = settings.focusDuration !== this.#settings.focusDuration;
      this.#settings = settings;
      if (focusChanged) this.#setInitialTime(settings.focusDuration);
    });
  }

  /** Starts acting and publishes the status; answers the function that discards the session. */
  attach(): () => void {
    this.#attached = true;
    this.#published = null;
    this.#publish();
    return () => {
      this.#attached = false;
      this.#countdown.pauseTimer();
    };
  }

  readonly handleStartPause = (): void =>
    this.#act(() => {
      const { isPaused } = this.#state;
      // The design logs this line on every Start/Pause; people reading logs may look for it.
      console.debug('🚀 ~ handleStartPause ~ isPaused:', isPaused);
      if (isPaused) this.#countdown.startTimer();
      else this.#countdown.pauseTimer();
      this.#state.isPaused = !isPaused;
    });

  readonly openCancelDialog = (): void => this.#act(() => (this.#state.isCancelDialogOpen = true));

  readonly closeCancelDialog = (): void => this.#act(() => (this.#state.isCancelDialogOpen = false));

  readonly confirmCancel = (): void =>
    this.#act(() => {
      this.#setInitialTime(this.#settings.focusDuration);
      this.#countdown.resetTimer();
      Object.assign(this.#state, { isPaused: true, isCancelDialogOpen: false, isBreak: false });
    });

  readonly startBreak = (): void => {
    if (this.#attached) this.#run(() => this.#startBreakSteps());
    else this.#effects.focusWindow();
  };

  readonly snooze = (): void => this.#act(() => this.#runFocus(this.#settings.snoozeDuration));

  readonly startFocus = (): void => this.#act(() => this.#runFocus(this.#settings.focusDuration));

  #act(steps: () => void): void {
    if (this.#attached) this.#run(steps);
  }

  #run(steps: () => void): void {
    this.#nested(steps);
    if (this.#nesting > 0) return;
    this.#nested(() => {
      this.#endPhasesAtZero();
      this.#startPhaseIfJustStarted();
    });
    this.#publish();
  }

  #nested(steps: () => void): void {
    this.#nesting += 1;
    try {
      steps();
    } finally {
      this.#nesting -= 1;
    }
  }

  #startBreakSteps(): void {
    this.#effects.focusWindow();
    const { breakDuration } = this.#settings;
    this.#state.isBreak = true;
    this.#countdown.setTimer(breakDuration);
    this.#setInitialTime(breakDuration);
    this.#state.isPaused = false;
    this.#countdown.startTimer();
  }

  /** Closes the dialog and runs a fresh focus phase (or snooze) of `length` seconds. */
  #runFocus(length: number): void {
    Object.assign(this.#state, { isBreakDialogOpen: false, isBreak: false });
    this.#setInitialTime(length);
    this.#countdown.resetTimer();
    this.#state.isPaused = false;
    this.#countdown.startTimer();
  }

  #setInitialTime(seconds: number): void {
    this.#countdown.setInitialTime(seconds);
    this.#state.initialTime = this.#countdown.initialTime;
  }

  /**
   * A loop rather than one test, so that a phase an end starts is ended too should it be over at
   * once (a length of 0). It stops: a phase of length 0 started by itself leads to one of the other
   * kind, and only when both are of length 0 and both start by themselves would that go on for
   * ever, which #wouldChainForever stops.
   */
  #endPhasesAtZero(): void {
    while (this.#countdown.timeLeft === 0 && !this.#state.isPaused) {
      if (this.#state.isBreak) this.#endBreak();
      else this.#endFocus();
    }
  }

  #startPhaseIfJustStarted(): void {
    const inputs = this.#phaseStartInputs();
    if (sameFields(inputs, this.#lastPhaseStartInputs)) return;
    this.#lastPhaseStartInputs = inputs;
    if (!inputs.isPaused && inputs.timeLeft === inputs.initialTime) this.#pickPhaseMessages();
  }

  #endFocus(): void {
    const type = nextBreakType(this.#settings.breaks, this.#state.currentBreakType);
    Object.assign(this.#state, {
      currentBreakType: type,
      nextFocusLabel: pick(nextFocusMessages, this.#random),
      activityMessage: breakExercises[type].motivationalMessages[0],
      isBreakDialogOpen: true,
    });
    this.#effects.announceBreak(type);
    if (this.#settings.autoBreak && !this.#wouldChainForever()) {
      this.#startBreakSteps();
    } else {
      this.#state.isPaused = true;
      this.#countdown.setTimer(this.#settings.breakDuration);
      this.#countdown.pauseTimer();
    }
  }

  #endBreak(): void {
    this.#effects.announceFocus();
    const { autoFocus, focusDuration } = this.#settings;
    if (autoFocus && !this.#wouldChainForever()) {
      this.#runFocus(focusDuration);
      this.#state.activityMessage = pick(focusMessages, this.#random);
    } else {
      Object.assign(this.#state, { isBreakDialogOpen: true, isPaused: true });
      this.#countdown.pauseTimer();
    }
  }

  /**
   * Both lengths 0 and both switches on: each phase would end as soon as it started and start the
   * next by itself, an endless chain of announcements. Then an end waits for the user instead.
   */
  #wouldChainForever(): boolean {
    const { autoBreak, autoFocus, focusDuration, breakDuration } = this.#settings;
    return autoBreak && autoFocus && focusDuration === 0 && breakDuration === 0;
  }

  #pickPhaseMessages(): void {
    const state = this.#state;
    if (state.isBreak) {
      state.activityMessage = pick(breakExercises[state.currentBreakType].motivationalMessages, this.#random);
      state.nextFocusLabel = pick(nextFocusMessages, this.#random);
    } else {
      state.activityMessage = pick(focusMessages, this.#random);
      state.nextBreakLabel =
        breakExercises[nextBreakType(this.#settings.breaks, state.currentBreakType)].motivationalMessages[0];
    }
  }

  #phaseStartInputs(): PhaseStartInputs {
    const { isPaused, initialTime, isBreak, currentBreakType } = this.#state;
    return {
      isPaused,
      timeLeft: this.#countdown.timeLeft,
      initialTime,
      isBreak,
      currentBreakType,
      nextBreakType: nextBreakType(this.#settings.breaks, currentBreakType),
    };
  }

  #derive(): SessionView {
    return deriveView({ ...this.#state }, this.#countdown.state, this.#settings.breaks);
  }

  #publish(): void {
    const view = this.#derive();
    if (!sameFields(view, this.#view)) {
      this.#view = view;
      this.#listeners.notify();
    }
    if (!this.#attached) return;
    const status: TimerStatus = {
      timeLeft: view.timeLeft,
      nextBreakType: view.nextBreakType,
      isPaused: view.isPaused,
      isBreak: view.isBreak,
    };
    if (this.#published && sameFields(status, this.#published)) return;
    this.#published = status;
    this.#effects.publish(status);
  }
}
