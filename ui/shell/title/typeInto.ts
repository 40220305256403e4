import {
  typewriterDelay,
  typewriterStep,
  typewriterText,
  type TypewriterState,
  type TypewriterTiming,
} from './typewriter';

/** What shows while no character of a word does: a zero-width space, seen as nothing. */
export const BLANK_LINE = '\u200b';

/**
 * Types `words` into `element` from `position` on, keeping `position` up to date, until the
 * answered stop function is called. Each step rewrites the data of one text node that stays in
 * the element, and between two words that node holds `BLANK_LINE` rather than nothing: the web
 * view drops the layout of an empty text node, and making it anew for the next word repaints the
 * whole window.
 */
export function typeInto(
  element: HTMLElement,
  words: readonly string[],
  timing: TypewriterTiming,
  position: { current: TypewriterState },
): () => void {
  const text = element.firstChild instanceof Text ? element.firstChild : element.appendChild(new Text());
  const show = () => (text.data = typewriterText(position.current, words) || BLANK_LINE);
  show();

  let timer: ReturnType<typeof setTimeout>;
  const schedule = () => {
    timer = setTimeout(
      () => {
        position.current = typewriterStep(position.current, words);
        show();
        schedule();
      },
      typewriterDelay(position.current, words, timing),
    );
  };
  schedule();
  return () => clearTimeout(timer);
}
