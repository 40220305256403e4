import { act, render, screen } from '@testing-library/react';
import { toast, Toaster } from 'sonner';
import { afterEach, expect, it, vi } from 'vitest';
import { installFakeWindowMedia } from './fakeWindowMedia';
import { MESSAGE_REMOVAL_MS } from './messageArea';

afterEach(() => vi.useRealTimers());

// The wait that ends each test outlasts sonner's removal timers only while it is at least as long
// as they are; a sonner that keeps leaving messages longer would have them outlive the page again.
it('has a message that started to go out of the area once the wait that ends a test is over', () => {
  vi.useFakeTimers();
  installFakeWindowMedia();
  render(<Toaster />);
  const id = toast('Saved');
  const step = (ms: number) => act(() => vi.advanceTimersByTime(ms));
  const message = () => screen.queryByText('Saved')?.closest('[data-sonner-toast]');
  const going = () => message()?.getAttribute('data-removed') === 'true';
  step(0);
  expect(message()).toBeInTheDocument();

  act(() => void toast.dismiss(id));
  // The dismissal reaches the message a frame or two later, to the millisecond here.
  for (let ms = 0; ms < 100 && !going(); ms++) step(1);
  expect(going()).toBe(true);
  step(MESSAGE_REMOVAL_MS);
  expect(message()).toBeFalsy();
});
