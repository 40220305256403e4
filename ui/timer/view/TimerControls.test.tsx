import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { TimerControls } from './TimerControls';

describe('TimerControls', () => {
  it.each([
    ['ready', { isPaused: true, showCancel: false }, ['Start']],
    ['running', { isPaused: false, showCancel: true }, ['Pause', 'Cancel']],
    ['paused part-way', { isPaused: true, showCancel: true }, ['Start', 'Cancel']],
  ])('%s offers %j', (_state, flags, labels) => {
    const onStartPause = vi.fn();
    const onCancel = vi.fn();
    render(<TimerControls {...flags} onStartPause={onStartPause} onCancel={onCancel} />);
    expect(screen.getAllByRole('button').map((button) => button.textContent)).toEqual(labels);

    fireEvent.click(screen.getByRole('button', { name: labels[0] }));
    expect(onStartPause).toHaveBeenCalledOnce();
    expect(onCancel).not.toHaveBeenCalled();
    if (flags.showCancel) {
      fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
      expect(onCancel).toHaveBeenCalledOnce();
      expect(onStartPause).toHaveBeenCalledOnce();
    }
  });
});
