import type { CSSProperties } from 'react';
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
 * Where transient messages pop up: bottom right, 24 px in (16 px and full width on narrow
 * windows), 356 px wide, three in view with the older ones stacked behind, 14 px apart when
 * spread, 4 s each unless the sender says otherwise, counted from when a message comes into view;
 * Alt+T moves the focus to them.
 */
export function Toaster() {
  useMessagesWaitTheirTurn(VISIBLE);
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
