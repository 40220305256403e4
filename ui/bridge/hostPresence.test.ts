import { afterEach, describe, expect, it } from 'vitest';
import { isHostPresent } from './hostPresence';

describe('isHostPresent', () => {
  afterEach(() => {
    delete window.__STILLWANDER_HOST__;
  });

  it('is false in a plain browser, where the host never set its flag', () => {
    expect(isHostPresent()).toBe(false);
  });

  it.each([
    [true, true],
    [false, false],
    ['true', false],
    [1, false],
    [{}, false],
  ])('reads the flag %j as %s (only the boolean true counts)', (flag, expected) => {
    (window as unknown as Record<string, unknown>).__STILLWANDER_HOST__ = flag;
    expect(isHostPresent()).toBe(expected);
  });
});
