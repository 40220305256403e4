import { describe, expect, it } from 'vitest';
import type { BreakType } from '../settings';
import { settingsForSelection } from './onboardingRecords';

describe('settingsForSelection', () => {
  it.each<[string, BreakType[], string]>([
    ['nothing', [], '{"back":false,"wrist":false,"eyes":false}'],
    ['all three, clicked in reverse', ['eyes', 'wrist', 'back'], '{"back":true,"wrist":true,"eyes":true}'],
    ['wrist twice', ['wrist', 'wrist'], '{"back":false,"wrist":true,"eyes":false}'],
  ])('for %s lists back, wrist, eyes in this order with the chosen ones on', (_case, selected, breaks) => {
    expect(JSON.stringify(settingsForSelection(selected))).toBe(
      `{"breaks":${breaks},"focusDuration":1800,"breakDuration":300,"snoozeDuration":300}`,
    );
  });
});
