import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CountdownPanel } from './CountdownPanel';

describe('CountdownPanel', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('counts down from 25:00 with Start, holds with Pause and returns with Reset', () => {
    render(<CountdownPanel initialTime={1500} />);
    const timer = screen.getByRole('timer');
    expect(timer).toHaveTextContent('25:00');
    expect(screen.getByRole('button', { name: 'Pause' })).toBeDisabled();

    fireEvent.click(screen.getByRole('button', { name: 'Start' }));
    expect(screen.getByRole('button', { name: 'Start' })).toBeDisabled();
    act(() => vi.advanceTimersByTime(65_000));
    expect(timer).toHaveTextContent('23:55');
    expect(Number(screen.getByRole('progressbar').getAttribute('aria-valuenow'))).toBeCloseTo((65 / 1500) * 100, 5);

    fireEvent.click(screen.getByRole('button', { name: 'Pause' }));
    act(() => vi.advanceTimersByTime(10_000));
    expect(timer).toHaveTextContent('23:55');

    fireEvent.click(screen.getByRole('button', { name: 'Reset' }));
    expect(timer).toHaveTextContent('25:00');
    expect(screen.getByRole('button', { name: 'Start' })).toBeEnabled();
  });
});
