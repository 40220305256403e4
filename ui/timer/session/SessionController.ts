import type { HistoryEvent, PresenceChange } from '../../bridge';
import type { BreakType, Settings } from '../../settings';
import { breakExercises } from '../breakExercises';
import { Countdown, systemClock, type CountdownClock } from '../Countdown';
import { Absence, type AbsenceOutcome } from './absence';
import {
  breakCompletedEvent,
  breakStartedEvent,
  focusCompletedEvent,
  interruptedEvent,
  naturalBreakEvent,
  standingOf,
  type Interruption,
  type SessionEvent,
  type StandingPhase,
} from './history';
import { focusMessages, nextFocusMessages, pick, type Random } from './messages';
import { idleSecondsToWatch, Publication, timerStatus, type PublicationHost } from './publication';
import { BreakHold, holdLimitSeconds } from './quiet';
import { nextBreakType } from './rotation';
import { deriveView, sameFields, type SessionState, type SessionView } from './sessionView';

/** What the session asks of the world around it. None of it is awaited. */
export interface SessionEffects extends PublicationHost {
  announceBreak(type: BreakType): void;
  announceFocus(): void;
  /** The session no longer waits for the answer its last announcement asked for. */
  withdrawQuestion(): void;
  /** Time away counted as a break: the user is welcomed back. */
  announceNaturalBreak(): void;
  /** Shows, restores and focuses the main window. */
  focusWindow(): void;
  /** An event of the session's history, the moment it happens. */
  record(event: HistoryEvent): void;
}

const noEffects: SessionEffects = {
  announceBreak: () => {},
  announceFocus: () => {},
  withdrawQuestion: () => {},
  announceNaturalBreak: () => {},
  focusWindow: () => {},
  publish: () => {},
  record: () => {},
  watchIdleTime: () => {},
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
  /** Milliseconds since the epoch, the clock presence changes are dated by. */
  wallClock?: () => number;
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
 * With `awayAware` on, the host's presence changes are operations too: a running focus pauses as
 * of the start of an absence and runs on when the user is back, or, after an absence as long as a
 * break, starts afresh as if a break was taken; a break due counts as taken after such an absence;
 * a focus due to start by itself during an absence waits for the user.
 *
 * With `holdBreaksWhenBusy` on, a focus that ends while the host says the user is not to be
 * disturbed holds its break back: nothing is announced and the dialog stays shut, while the
 * session stands as for a break due. The break is announced, as a focus end announces it, as soon
 * as the user may be disturbed again, or once it has waited `holdAtMostMinutes` (as set when it
 * came due). A break already under way goes on whatever the host says.
 *
 * A break due, announced or held, is what the tray's Start starts, as "Start Break" does; the tray
 * shows it as waiting.
 *
 * Each event of the session's history is recorded as it happens, dated by the wall clock. A focus
 * or snooze that runs out is completed; one cut short (cancelled, replaced by another phase, ended
 * by time away that counts as a break, or thrown away with the session) is cancelled, with the
 * seconds it ran. A break is started when it starts, by the user or by itself, and completed when
 * it runs out. A break due or under way that the user snoozes is snoozed; one they skip, end early
 * or cancel is skipped, with the seconds it ran (none when it never started): cancelling a break
 * gives it up just as skipping does. Time away counted as a break is a natural break of the
 * seconds away. Nothing is recorded while a phase merely runs.
 *
 * The operations are fields bound to this controller, so they can be handed out as they are; they
 * read the settings and the state when they run, so a handler registered once acts on what is
 * current. Once detached, the controller acts on nothing, except that a break asked for still
 * brings the window forward.
 */
export class SessionController {
  readonly #countdown: Countdown;
  readonly #random: Random;
  readonly #wallClock: () => number;
  #settings: Settings;
  #effects = noEffects;
  #state: SessionState;
  readonly #publication: Publication;
  /** Whether the user is away, and what waits for their return. */
  readonly #absence: Absence;
  /** What the host last said: whether the user is not to be disturbed. */
  #quiet = false;
  /** A break due that waits for the user to be free. */
  readonly #breakHold: BreakHold;
  #attached = false;
  /**
   * Operations and follow-ups under way. Steps call the countdown, whose change notice comes back
   * here at once, and effects may call an operation in turn; the follow-ups wait until the
   * outermost one is done, so they only ever see the state after a whole list of steps.
   */
  #nesting = 0;
  /** The phase-start inputs as the follow-ups last saw them. */
  #lastPhaseStartInputs: PhaseStartInputs;
  /** Whether the session waited for an answer when the follow-ups last looked. */
  #asking = false;

  constructor({ settings, clock = systemClock, wallClock = Date.now, random = Math.random }: SessionControllerOptions) {
    this.#settings = settings;
    this.#random = random;
    this.#wallClock = wallClock;
    this.#absence = new Absence(wallClock);
    this.#countdown = new Countdown(settings.focusDuration, clock);
    this.#breakHold = new BreakHold(clock, () => this.#act(() => this.#announceDueBreak()));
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
    this.#publication = new Publication(this.#derive());
    this.#lastPhaseStartInputs = this.#phaseStartInputs();
    this.#countdown.subscribe(() => this.#run(() => {}));
  }

  /** The view as of the last change; a new object after every change. */
  readonly getView = (): SessionView => this.#publication.view;

  /** Calls `listener` after every change of the view; answers a function that stops it. */
  readonly subscribe = (listener: () => void): (() => void) => this.#publication.subscribe(listener);

  setEffects(effects: SessionEffects): void {
    this.#effects = effects;
  }

  setSettings(settings: Settings): void {
    this.#run(() => {
      const focusChanged = settings.focusDuration !== this.#settings.focusDuration;
      const awayForgotten = this.#settings.awayAware && !settings.awayAware;
      const holdForgotten = this.#settings.holdBreaksWhenBusy && !settings.holdBreaksWhenBusy;
      this.#settings = settings;
      if (focusChanged) this.#setInitialTime(settings.focusDuration);
      // Switched off while the user is away: what was held for them goes on as if they were back.
      if (awayForgotten) this.#applyAbsence(this.#absence.forget());
      // Switched off while a break waits: it is announced now, as it would have been before.
      if (holdForgotten) this.#releaseHeldBreak();
    });
  }

  /**
   * Whether anyone sees the seconds go by. Nobody does while the host's window is hidden in the
   * tray: the countdown then wakes only when its phase ends (the tray counts its tooltip down
   * itself), and every operation first catches up with the time that passed.
   */
  setSecondsWatched(watched: boolean): void {
    this.#countdown.setTicksAtEndOnly(!watched);
  }

  /** Starts acting and publishes the status; answers the function that discards the session. */
  attach(): () => void {
    this.#attached = true;
    this.#publication.forgetSent();
    this.#publish();
    return () => {
      this.#countdown.catchUp();
      this.#record(interruptedEvent(this.#standing(), 'cancel'));
      this.#attached = false;
      this.#countdown.pauseTimer();
      this.#breakHold.release();
    };
  }

  readonly handleStartPause = (): void =>
    this.#act(() => {
      const { isPaused } = this.#state;
      // The design logs this line on every Start/Pause; people reading logs may look for it.
      console.debug('🚀 ~ handleStartPause ~ isPaused:', isPaused);
      // The tray's Start on a break due starts that break: running its length as a focus would
      // leave the dialog offering a break that never comes, and the history without it.
      if (this.#isBreakDue()) return this.#userStartsBreak();
      this.#userSteps(() => {
        if (isPaused) this.#countdown.startTimer();
        else this.#countdown.pauseTimer();
        this.#state.isPaused = !isPaused;
      });
    });

  readonly openCancelDialog = (): void => this.#act(() => (this.#state.isCancelDialogOpen = true));

  readonly closeCancelDialog = (): void => this.#act(() => (this.#state.isCancelDialogOpen = false));

  readonly confirmCancel = (): void =>
    this.#userAct(() => {
      this.#setInitialTime(this.#settings.focusDuration);
      this.#countdown.resetTimer();
      Object.assign(this.#state, { isPaused: true, isCancelDialogOpen: false, isBreak: false });
    }, 'cancel');

  readonly startBreak = (): void => {
    if (this.#attached) this.#run(() => this.#userStartsBreak());
    else this.#effects.focusWindow();
  };

  readonly snooze = (): void => this.#userAct(() => this.#runFocus(this.#settings.snoozeDuration), 'snooze');

  readonly startFocus = (): void => this.#userAct(() => this.#runFocus(this.#settings.focusDuration), 'skip');

  /** The host says the user left or came back; nothing changes unless `awayAware` is on. */
  readonly presenceChanged = (change: PresenceChange): void =>
    this.#act(() => {
      if (!this.#settings.awayAware) return;
      const { isPaused, isBreak } = this.#state;
      const outcome = this.#absence.report(change, {
        runningFocusLeft: isPaused || isBreak ? null : this.#countdown.timeLeft,
        isBreakDue: this.#isBreakDue(),
        breakDuration: this.#settings.breakDuration,
      });
      this.#applyAbsence(outcome);
    });

  /**
   * The host says whether the user is not to be disturbed (do-not-disturb, a full-screen window).
   * It is remembered whatever the settings say, so that switching the hold on takes effect at once.
   */
  readonly quietChanged = (quiet: boolean): void => {
    this.#quiet = quiet;
    if (!quiet) this.#act(() => this.#releaseHeldBreak());
  };

  #act(steps: () => void): void {
    if (this.#attached) this.#run(steps);
  }

  /**
   * What the user does themselves takes over from whatever was held for their return. What they
   * do may end the phase under way before its time (`ending`): that is recorded first, while the
   * session still stands as it did.
   */
  #userAct(steps: () => void, ending?: Interruption): void {
    this.#act(() => this.#userSteps(steps, ending));
  }

  #userSteps(steps: () => void, ending?: Interruption): void {
    if (ending) this.#record(interruptedEvent(this.#standing(), ending));
    this.#absence.userActed();
    // A held break the user deals with themselves is theirs: it is not announced later.
    this.#breakHold.release();
    steps();
  }

  #userStartsBreak(): void {
    this.#userSteps(() => this.#startBreakSteps(), 'start-break');
  }

  /** Carries out what the absence handling decided. */
  #applyAbsence(outcome: AbsenceOutcome): void {
    const { breaks, breakDuration } = this.#settings;
    switch (outcome.kind) {
      case 'pause-focus':
        // Already paused when another source dates the absence earlier.
        this.#countdown.pauseTimer();
        this.#state.isPaused = true;
        this.#countdown.giveBack(outcome.timeLeft - this.#countdown.timeLeft);
        return;
      case 'resume-focus':
        this.#state.isPaused = false;
        this.#countdown.startTimer();
        return;
      case 'start-focus':
        this.#startFreshFocus();
        return;
      case 'focus-became-break':
        // The focus ran until the user left; the time away was the break.
        this.#record(interruptedEvent(this.#standing(), 'cancel'));
        this.#state.currentBreakType = nextBreakType(breaks, this.#state.currentBreakType);
        this.#startFreshFocus();
        this.#record(naturalBreakEvent(this.#state.currentBreakType, breakDuration, outcome.seconds));
        this.#effects.announceNaturalBreak();
        return;
      case 'due-break-taken':
        this.#record(naturalBreakEvent(this.#state.currentBreakType, breakDuration, outcome.seconds));
        this.#breakHold.release();
        if (this.#settings.autoFocus) this.#startFreshFocus();
        else this.#readyFocus();
        return;
      case 'none':
        return;
    }
  }

  /** The focus ended and the break waits to be taken, in the dialog or held back. */
  #isBreakDue(): boolean {
    const { isBreakDialogOpen, isPaused, isBreak } = this.#state;
    return (isBreakDialogOpen || this.#breakHold.isHolding) && isPaused && !isBreak;
  }

  #startFreshFocus(): void {
    this.#runFocus(this.#settings.focusDuration);
    this.#state.activityMessage = pick(focusMessages, this.#random);
  }

  /** A focus at full length, not running, as after a cancel. */
  #readyFocus(): void {
    Object.assign(this.#state, { isBreakDialogOpen: false, isBreak: false, isPaused: true });
    this.#setInitialTime(this.#settings.focusDuration);
    this.#countdown.resetTimer();
  }

  #run(steps: () => void): void {
    this.#nested(() => {
      this.#countdown.catchUp();
      steps();
    });
    if (this.#nesting > 0) return;
    this.#nested(() => {
      this.#endPhasesAtZero();
      this.#startPhaseIfJustStarted();
    });
    this.#settleQuestion();
    this.#publish();
  }

  /**
   * The session waits for an answer while its dialog stands open with the countdown still: a
   * break due, or a break over and its focus not begun. Answered anyhow (window, tray, a
   * notification, time away), the announcement that asked is withdrawn, so its buttons cannot act
   * on what came after.
   */
  #settleQuestion(): void {
    const asking = this.#state.isBreakDialogOpen && this.#state.isPaused;
    if (this.#asking && !asking) this.#effects.withdrawQuestion();
    this.#asking = asking;
  }

  #nested(steps: () => void): void {
    this.#nesting += 1;
    try {
      steps();
    } finally {
      this.#nesting -= 1;
    }
  }

  /** Starts the break of `currentBreakType`; one already under way starts over. */
  #startBreakSteps(): void {
    this.#effects.focusWindow();
    const { breakDuration } = this.#settings;
    if (this.#standing().kind !== 'break') this.#record(breakStartedEvent(this.#state.currentBreakType, breakDuration));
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
    this.#record(focusCompletedEvent(this.#state.initialTime));
    const type = nextBreakType(this.#settings.breaks, this.#state.currentBreakType);
    Object.assign(this.#state, {
      currentBreakType: type,
      nextFocusLabel: pick(nextFocusMessages, this.#random),
      activityMessage: breakExercises[type].motivationalMessages[0],
    });
    if (this.#settings.holdBreaksWhenBusy && this.#quiet) {
      // Untold, the break stands due as one the user hasn't started yet; the rotation moved on.
      this.#standBreakDue();
      this.#breakHold.hold(holdLimitSeconds(this.#settings));
    } else {
      this.#announceDueBreak();
    }
  }

  #releaseHeldBreak(): void {
    if (!this.#breakHold.isHolding) return;
    this.#breakHold.release();
    this.#announceDueBreak();
  }

  /** Announces the break of `currentBreakType` and opens the dialog, or starts the break. */
  #announceDueBreak(): void {
    this.#state.isBreakDialogOpen = true;
    this.#effects.announceBreak(this.#state.currentBreakType);
    if (this.#settings.autoBreak && !this.#wouldChainForever()) this.#startBreakSteps();
    else this.#standBreakDue();
  }

  /** The countdown shows the break's length, not running, until the break is started. */
  #standBreakDue(): void {
    this.#state.isPaused = true;
    this.#countdown.setTimer(this.#settings.breakDuration);
    this.#countdown.pauseTimer();
  }

  #endBreak(): void {
    this.#record(breakCompletedEvent(this.#state.currentBreakType, this.#state.initialTime));
    this.#effects.announceFocus();
    const { autoFocus } = this.#settings;
    if (autoFocus && this.#absence.isUnderWay) {
      // Nobody is there to focus: the focus waits, ready, for the user's return.
      this.#readyFocus();
      this.#absence.holdDueFocus();
    } else if (autoFocus && !this.#wouldChainForever()) {
      this.#startFreshFocus();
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

  #standing(): StandingPhase {
    const { isBreak, currentBreakType: breakType, initialTime } = this.#state;
    const { timeLeft, isRunning } = this.#countdown;
    const { breakDuration } = this.#settings;
    return standingOf({
      isBreak,
      isBreakDue: this.#isBreakDue(),
      isRunning,
      breakType,
      initialTime,
      timeLeft,
      breakDuration,
    });
  }

  #record(event: SessionEvent | null): void {
    if (event) this.#effects.record({ when: this.#wallClock(), ...event });
  }

  #derive(): SessionView {
    return deriveView({ ...this.#state }, this.#countdown.state, this.#settings.breaks);
  }

  #publish(): void {
    const view = this.#derive();
    this.#publication.showView(view);
    if (!this.#attached) return;
    this.#publication.sendStatus(timerStatus(view, this.#isBreakDue()), this.#effects);
    const idleSeconds = idleSecondsToWatch(this.#settings, {
      isPaused: this.#state.isPaused,
      holdsFocus: this.#absence.holdsFocus,
      isBreakDue: this.#isBreakDue(),
    });
    this.#publication.sendIdleWatch(idleSeconds, this.#effects);
  }
}
