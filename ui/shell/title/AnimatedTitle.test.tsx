import { act, render, renderHook, screen } from '@testing-library/react';
import { useRef } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeWindowMedia } from '../../test/fakeWindowMedia';
import { AnimatedTitle } from './AnimatedTitle';
import { BLANK_LINE } from './typeInto';
import { useTypewriter } from './useTypewriter';
import { useWordCycle } from './useWordCycle';

const advance = (ms: number) => act(() => vi.advanceTimersByTime(ms));

/** Lets `ms` pass and checks that the text changes to `next` at its very end and not a millisecond earlier. */
function expectStep(read: () => string, ms: number, next: string) {
  const before = read();
  advance(ms - 1);
  expect(read()).toBe(before);
  advance(1);
  expect(read()).toBe(next);
}

describe('AnimatedTitle', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  const title = () => screen.getByRole('heading', { level: 1 }).textContent ?? '';

  it('types "Stillwander" in 11 steps of 80 ms, holds it 5 s, erases it in 40 ms steps and goes on with "Better posture"', () => {
    render(<AnimatedTitle />);
    expect(title()).toBe(BLANK_LINE);

    const word = 'Stillwander';
    for (let length = 1; length <= word.length; length++) expectStep(title, 80, word.slice(0, length));
    expectStep(title, 5000, word.slice(0, -1));
    for (let length = word.length - 2; length >= 0; length--)
      expectStep(title, 40, word.slice(0, length) || BLANK_LINE);

    const next = 'Better posture';
    for (let length = 1; length <= next.length; length++) expectStep(title, 80, next.slice(0, length));
    advance(4999);
    expect(title()).toBe(next);
  });

  it('shows each word whole for 5 s while the user asks for less motion, and types again once that is lifted', () => {
    const media = installFakeWindowMedia({ prefersReducedMotion: true });
    render(<AnimatedTitle />);
    expect(title()).toBe('Stillwander');
    expectStep(title, 5000, 'Better posture');
    expectStep(title, 5000, 'Better breaks');

    act(() => media.setPrefersReducedMotion(false));
    expect(title()).toBe(BLANK_LINE);
    expectStep(title, 80, 'S');
  });
});

describe('useWordCycle', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('shows the words in turn, starts again after the last, and leaves no timer behind', () => {
    const { result, unmount } = renderHook(() => useWordCycle(['a', 'b'], 100));
    const seen = [result.current];
    for (let step = 0; step < 3; step++) {
      advance(100);
      seen.push(result.current);
    }
    expect(seen).toEqual(['a', 'b', 'a', 'b']);
    unmount();
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe('useTypewriter', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    vi.useRealTimers();
    Reflect.deleteProperty(document, 'visibilityState');
  });

  const timing = { typeMs: 10, holdMs: 100, eraseMs: 5 };
  function Typed({ words }: { words: readonly string[] }) {
    const target = useRef<HTMLParagraphElement>(null);
    useTypewriter(target, words, timing);
    return <p ref={target} data-testid="typed" />;
  }
  const typed = () => screen.getByTestId('typed').textContent ?? '';

  it('starts again with the first word after the last, without end, always in the same text node', () => {
    render(<Typed words={['ab', 'c']} />);
    const textNode = screen.getByTestId('typed').firstChild;
    const changes: Array<[number, string]> = [];
    for (let time = 1; time <= 520; time++) {
      const before = typed();
      advance(1);
      if (typed() !== before) changes.push([time, typed()]);
    }
    expect(changes).toEqual([
      [10, 'a'],
      [20, 'ab'],
      [120, 'a'],
      [125, BLANK_LINE],
      [135, 'c'],
      [235, BLANK_LINE],
      [245, 'a'],
      [255, 'ab'],
      [355, 'a'],
      [360, BLANK_LINE],
      [370, 'c'],
      [470, BLANK_LINE],
      [480, 'a'],
      [490, 'ab'],
    ]);
    expect([...screen.getByTestId('typed').childNodes]).toStrictEqual([textNode]);
  });

  it('leaves no timer behind when it goes away', () => {
    const { unmount } = render(<Typed words={['ab']} />);
    unmount();
    expect(vi.getTimerCount()).toBe(0);
  });

  it('holds still while the page is hidden and goes on from the same character once it shows', () => {
    render(<Typed words={['abc']} />);
    expectStep(typed, 10, 'a');
    expectStep(typed, 10, 'ab');

    setVisibility('hidden');
    advance(5);
    setVisibility('hidden'); // a second notice changes nothing
    expect(vi.getTimerCount()).toBe(0);
    advance(1000);
    expect(typed()).toBe('ab');

    setVisibility('visible');
    expectStep(typed, 10, 'abc');
    expectStep(typed, 100, 'ab');
  });
});

/** Sets what document.visibilityState answers and announces it, as the web view does. */
function setVisibility(state: DocumentVisibilityState) {
  act(() => {
    Object.defineProperty(document, 'visibilityState', { value: state, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
}
