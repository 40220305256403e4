import { useEffect, type CSSProperties } from 'react';
import { Toaster as Sonner } from 'sonner';
import { useMessagesWaitTheirTurn } from './useMessagesWaitTheirTurn';

// The messages take the app theme's popover colours, so they follow the dark or light theme
// even though their own light or dark look follows the system's preference.
const themeColours = {
  '--normal-bg': 'var(--popover)',
  '--normal-text': 'var(--popover-foreground)',
  '--normal-border': 'var(--border)',
} as CSSProperties;

const VISIBLE = 3;

/**
 * Sonner sends the focus back to where it came from whenever it leaves the message list, so Tab
 * from a message returned to the control before it, and the keyboard bounced between the two
 * until the message went. Sonner's handler runs below the document; this one runs after it and
 * moves the focus on to where the keyboard was taking it, so Tab follows the page's order.
 */
function moveOnPastMessages(event: FocusEvent) {
  const list = event.target instanceof Element ? event.target.closest('[data-sonner-toaster]') : null;
  const next = event.relatedTarget;
  if (!list || (next instanceof Node && list.contains(next))) return;
  // Past the page's last control the keyboard leaves the page: nothing of it keeps the focus.
  if (next instanceof HTMLElement) next.focus({ preventScroll: true });
  else if (document.activeElement instanceof HTMLElement) document.activeElement.blur();
}

/**
 * Where transient messages pop up: bottom right, 24 px in (16 px and full width on narrow
 * windows), 356 px wide, three in view with the older ones stacked behind, 14 px apart when
 * spread, 4 s each unless the sender says otherwise, counted from when a message comes into view;
 * Alt+T moves the focus to them.
 */
export function Toaster() {
  useMessagesWaitTheirTurn(VISIBLE);
  useEffect(() => {
    document.addEventListener('focusout', moveOnPastMessages);
    return () => document.removeEventListener('focusout', moveOnPastMessages);
  }, []);
  return (
    <Sonner
      theme="system"
      position="bottom-right"
      offset={24}
      mobileOffset={16}
      visibleToasts={VISIBLE}
      gap={14}
      duration={4000}
      hotkey={['altKey', 'KeyT']}
      className="toaster group"
      style={themeColours}
    />
  );
}
