import { createContext } from 'react';
import type { UpdaterOperations } from './updateManager';
import type { UpdaterState } from './types';

export type UpdaterContextValue = UpdaterState & UpdaterOperations;

export const UpdaterContext = createContext<UpdaterContextValue | null>(null);
