import type { StatusStrategy } from './StrategyHolder';
import type { TimerStatus } from './TimerStatus';
import { formatPageTitle } from './trayTexts';

/** In a plain browser, where there is no tray, the page title carries the status. */
export class TitleStrategy implements StatusStrategy {
  async update(status: TimerStatus): Promise<void> {
    document.title = formatPageTitle(status);
  }
}
