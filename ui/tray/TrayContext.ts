import { createContext } from 'react';
import type { TrayContextValue } from './trayController';

export const TrayContext = createContext<TrayContextValue | null>(null);
