/** How long each step of the typewriter waits, in milliseconds. */
export interface TypewriterTiming {
  /** Before each character typed. */
  typeMs: number;
  /** That a complete word stays before its erasing begins. */
  holdMs: number;
  /** Before each further character erased. */
  eraseMs: number;
}

/** Where the typewriter is: which word, how many of its characters show, and what it does next. */
export interface TypewriterState {
  wordIndex: number;
  length: number;
  next: 'type' | 'erase';
}

export const TYPEWRITER_START: TypewriterState = { wordIndex: 0, length: 0, next: 'type' };

// By code point, so a character outside the basic plane is never cut in half.
const characters = (word: string) => Array.from(word);

/** The text that shows in `state`. */
export function typewriterText(state: TypewriterState, words: readonly string[]): string {
  return characters(words[state.wordIndex] ?? '')
    .slice(0, state.length)
    .join('');
}

/** How long `state` lasts before the next step. */
export function typewriterDelay(state: TypewriterState, words: readonly string[], timing: TypewriterTiming): number {
  if (state.next === 'type') return timing.typeMs;
  return state.length === characters(words[state.wordIndex] ?? '').length ? timing.holdMs : timing.eraseMs;
}

/**
 * One step: type the next character (a complete word then waits to be erased), or erase the last
 * one (an empty word hands over to the next word, and the last word to the first).
 */
export function typewriterStep(state: TypewriterState, words: readonly string[]): TypewriterState {
  if (state.next === 'type') {
    const length = state.length + 1;
    return { ...state, length, next: length >= characters(words[state.wordIndex] ?? '').length ? 'erase' : 'type' };
  }
  if (state.length > 1) return { ...state, length: state.length - 1 };
  return { wordIndex: (state.wordIndex + 1) % words.length, length: 0, next: 'type' };
}
