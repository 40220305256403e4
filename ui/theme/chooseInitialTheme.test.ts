import { describe, expect, it } from 'vitest';
import { chooseInitialTheme } from './chooseInitialTheme';

describe('chooseInitialTheme', () => {
  it.each([
    // stored, system prefers dark, theme
    ['dark', true, 'dark'],
    ['dark', false, 'dark'],
    ['light', true, 'light'],
    ['light', false, 'light'],
    ['system', true, 'light'],
    ['system', false, 'light'],
    ['', true, 'dark'],
    ['', false, 'light'],
    [null, true, 'dark'],
    [null, false, 'light'],
  ] as const)('stored %j with the system preferring dark %s starts %s', (stored, prefersDark, theme) => {
    expect(chooseInitialTheme(stored, prefersDark)).toBe(theme);
  });
});
