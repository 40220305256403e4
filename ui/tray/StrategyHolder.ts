import type { TimerStatus } from './TimerStatus';

/** One way of showing the session's status (the tray's menu and tooltip, or the page title). */
export interface StatusStrategy {
  /** Shows `status`; settles once the strategy has done so. */
  update(status: TimerStatus): Promise<void>;
}

/** Keeps the strategy in use and hands each status to it; the strategy can be replaced. */
export class StrategyHolder {
  constructor(public strategy: StatusStrategy) {}

  update(status: TimerStatus): Promise<void> {
    return this.strategy.update(status);
  }

  setStrategy(strategy: StatusStrategy): void {
    this.strategy = strategy;
  }
}
