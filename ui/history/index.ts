// The history page: today's breaks and focus, a streak, the breaks of the last 7 or 30 days as a
// chart and a table, export and clearing.
export { HistoryPage } from './HistoryPage';
