import { describe, expect, it } from 'vitest';
import { formatTime } from './formatTime';

describe('formatTime', () => {
  it.each([
    [1500, '25:00'],
    [65, '1:05'],
    [9, '0:09'],
    [0, '0:00'],
    [3600, '60:00'],
    [59, '0:59'],
    [600, '10:00'],
    [6001, '100:01'],
  ])('writes %i seconds as %s', (seconds, text) => {
    expect(formatTime(seconds)).toBe(text);
  });
});
