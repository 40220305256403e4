import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { Progress } from './progress';

describe('Progress', () => {
  it.each([
    [130, '100', 'inset(0 0% 0 0)'],
    [-5, '0', 'inset(0 100% 0 0)'],
    [42, '42', 'inset(0 58% 0 0)'],
  ])('shows %i as %s per cent, the bar filled no further', (value, shown, clip) => {
    render(<Progress aria-label="Download progress" value={value} />);
    const bar = screen.getByRole('progressbar', { name: 'Download progress' });
    expect(bar).toHaveAttribute('aria-valuenow', shown);
    expect(bar.querySelector<HTMLElement>('[data-slot="progress-indicator"]')!.style.clipPath).toBe(clip);
  });
});
