import { invoke } from './invoke';

/** What happened: the end of a focus, or what became of a break. */
export type HistoryWhat =
  | 'focus-completed'
  | 'focus-cancelled'
  | 'break-started'
  | 'break-completed'
  | 'break-skipped'
  | 'break-snoozed'
  | 'natural-break';

/** The body area a break is for, as the history stores it. */
export type HistoryBreakType = 'back' | 'wrist' | 'eyes';

/** One event as the host records it. Focus events carry no break type; every other event does. */
export interface HistoryEvent {
  /** Milliseconds since the epoch. */
  when: number;
  what: HistoryWhat;
  breakType: HistoryBreakType | null;
  plannedSeconds: number;
  actualSeconds: number;
}

/** The events of one bucket of one kind and break type: how many, and their actual minutes. */
export interface HistorySummaryRow {
  /** The local date of the day, or of the Monday that starts the week: YYYY-MM-DD. */
  bucket: string;
  what: HistoryWhat;
  breakType: HistoryBreakType | null;
  count: number;
  minutes: number;
}

export interface HistorySummary {
  rows: HistorySummaryRow[];
  /** The name a damaged database was moved aside to while the program runs; null when none was. */
  movedAside: string | null;
}

/** What became of an export: nothing when the user closed the save dialog, else the rows written. */
export type HistoryExport = { saved: false } | { saved: true; rows: number };

/** Resolves once the host has committed the event; rejects with the host's reason otherwise. */
export async function recordHistoryEvent(event: HistoryEvent): Promise<void> {
  await invoke('plugin:history|record', { event });
}
