import { History, Settings, Timer, type LucideIcon } from 'lucide-react';

export interface NavigationEntry {
  title: string;
  path: string;
  icon: LucideIcon;
}

/** The views the sidebar offers, in order. */
export const NAVIGATION = {
  title: 'Navigation',
  entries: [
    { title: 'Timer', path: '/', icon: Timer },
    { title: 'Settings', path: '/settings', icon: Settings },
    { title: 'History', path: '/history', icon: History },
  ],
} as const satisfies { title: string; entries: readonly NavigationEntry[] };
