import { onTestFinished } from 'vitest';

/** A window as media queries see it: its inner width and the system's colour-scheme and motion preferences. */
export interface WindowMedia {
  width: number;
  prefersDark: boolean;
  prefersReducedMotion: boolean;
}

export interface FakeWindowMedia {
  /** Changes the inner width, as a user dragging the window's edge does: lists and "resize" follow. */
  resize(width: number): void;
  /** Changes the system's colour-scheme preference while the page runs. */
  setPrefersDark(prefersDark: boolean): void;
  /** Changes the system's reduced-motion preference while the page runs. */
  setPrefersReducedMotion(prefersReducedMotion: boolean): void;
}

const WIDTH_QUERY = /^\(\s*(min|max)-width:\s*(\d+(?:\.\d+)?)px\s*\)$/;

/** Whether `query` holds for `media`. Features the fake window lacks (a coarse pointer, a print medium…) never match. */
function evaluate(query: string, media: WindowMedia): boolean {
  const trimmed = query.trim();
  if (trimmed === '(prefers-color-scheme: dark)') return media.prefersDark;
  if (trimmed === '(prefers-color-scheme: light)') return !media.prefersDark;
  if (trimmed === '(prefers-reduced-motion: reduce)') return media.prefersReducedMotion;
  if (trimmed === '(prefers-reduced-motion: no-preference)') return !media.prefersReducedMotion;
  const width = WIDTH_QUERY.exec(trimmed);
  if (width) return width[1] === 'min' ? media.width >= Number(width[2]) : media.width <= Number(width[2]);
  return false;
}

class FakeMediaQueryList extends EventTarget {
  onchange: ((event: Event) => void) | null = null;
  #last: boolean;

  constructor(
    readonly media: string,
    private readonly state: WindowMedia,
  ) {
    super();
    this.#last = this.matches;
  }

  get matches(): boolean {
    return evaluate(this.media, this.state);
  }

  addListener(listener: (event: Event) => void): void {
    this.addEventListener('change', listener);
  }

  removeListener(listener: (event: Event) => void): void {
    this.removeEventListener('change', listener);
  }

  /** Tells the listeners when the answer has changed since they last heard. */
  notifyIfChanged(): void {
    const matches = this.matches;
    if (matches === this.#last) return;
    this.#last = matches;
    const event = Object.assign(new Event('change'), { matches, media: this.media });
    this.onchange?.(event);
    this.dispatchEvent(event);
  }
}

/**
 * Gives jsdom (which has no `matchMedia`) a window of the given width, colour-scheme and motion
 * preferences for the current test; everything is put back when the test finishes.
 */
export function installFakeWindowMedia({
  width = 1280,
  prefersDark = false,
  prefersReducedMotion = false,
}: Partial<WindowMedia> = {}): FakeWindowMedia {
  const state: WindowMedia = { width, prefersDark, prefersReducedMotion };
  const lists: FakeMediaQueryList[] = [];
  const notify = () => lists.forEach((list) => list.notifyIfChanged());
  const replaced = (['matchMedia', 'innerWidth'] as const).map(
    (name) => [name, Object.getOwnPropertyDescriptor(window, name)] as const,
  );

  const matchMedia = (query: string) => {
    const list = new FakeMediaQueryList(query, state);
    lists.push(list);
    return list;
  };
  Object.defineProperty(window, 'matchMedia', { configurable: true, writable: true, value: matchMedia });
  Object.defineProperty(window, 'innerWidth', { configurable: true, writable: true, value: width });
  onTestFinished(() => {
    for (const [name, descriptor] of replaced) {
      if (descriptor) Object.defineProperty(window, name, descriptor);
      else delete (window as unknown as Record<string, unknown>)[name];
    }
  });

  return {
    resize(newWidth) {
      state.width = newWidth;
      window.innerWidth = newWidth;
      notify();
      window.dispatchEvent(new Event('resize'));
    },
    setPrefersDark(newPrefersDark) {
      state.prefersDark = newPrefersDark;
      notify();
    },
    setPrefersReducedMotion(newPrefersReducedMotion) {
      state.prefersReducedMotion = newPrefersReducedMotion;
      notify();
    },
  };
}
