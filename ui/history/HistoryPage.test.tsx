import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { Toaster } from 'sonner';
import type { HistorySummaryRow } from '../bridge';
import { INVOKE_EVENT } from '../bridge/transport';
import type { FakeCommand } from '../test/fakeHost';
import { installFakeHistoryHost, summaryRow as row } from '../test/fakeHistoryHost';
import { installFakeWindowMedia } from '../test/fakeWindowMedia';
import { HistoryPage } from './HistoryPage';

// Wednesday 6 January 2027, in the afternoon.
const TODAY = '2027-01-06';
const NOW = new Date(2027, 0, 6, 15);

/** A week of use, with no break taken on 3 January: the streak is 4, 5 and 6 January. */
const WEEK = [
  row('2026-12-20', 'break-completed', 'back'),
  row('2027-01-02', 'break-completed', 'back'),
  row('2027-01-04', 'break-completed', 'eyes'),
  row('2027-01-04', 'break-skipped', 'back'),
  row('2027-01-05', 'break-completed', 'wrist', 2),
  row(TODAY, 'focus-completed', null, 3, 75),
  row(TODAY, 'focus-cancelled', null, 1, 10.4),
  row(TODAY, 'break-started', 'back', 2),
  row(TODAY, 'break-completed', 'back'),
  row(TODAY, 'natural-break', 'eyes', 1, 20),
  row(TODAY, 'break-skipped', 'wrist'),
  row(TODAY, 'break-snoozed', 'back', 2),
];

function renderHistoryPage(
  options: { rows?: HistorySummaryRow[]; movedAside?: string; commands?: Record<string, FakeCommand> } = {},
) {
  const history = installFakeHistoryHost(options);
  const rendered = render(
    <>
      <HistoryPage />
      <Toaster />
    </>,
    { reactStrictMode: true },
  );
  return { ...rendered, history, user: userEvent.setup() };
}

const button = (name: string) => screen.getByRole('button', { name });
/** The value the Today card shows under `term`. */
const figure = (term: string) => screen.getByText(term, { selector: 'dt' }).nextElementSibling?.textContent;
const toasts = () => [...document.querySelectorAll('[data-sonner-toast]')];

async function messageKind(text: string) {
  return (await screen.findByText(text)).closest('[data-sonner-toast]')?.getAttribute('data-type');
}

function setVisibility(state: DocumentVisibilityState) {
  act(() => {
    Object.defineProperty(document, 'visibilityState', { value: state, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
}

describe('HistoryPage', () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(NOW);
    installFakeWindowMedia();
  });
  afterEach(() => {
    vi.useRealTimers();
    Reflect.deleteProperty(document, 'visibilityState');
  });

  it('in a plain browser says where the history is kept, shows no chart and asks nothing', () => {
    const sent = vi.fn();
    document.addEventListener(INVOKE_EVENT, sent);
    render(<HistoryPage />, { reactStrictMode: true });
    expect(screen.getByRole('heading', { name: 'History', level: 2 })).toBeInTheDocument();
    expect(screen.getByText('Your history is kept by the desktop app.')).toBeInTheDocument();
    expect(screen.queryByRole('img')).not.toBeInTheDocument();
    expect(screen.queryByRole('button')).not.toBeInTheDocument();
    expect(sent).not.toHaveBeenCalled();
    document.removeEventListener(INVOKE_EVENT, sent);
  });

  it('says it is loading until the host answers', async () => {
    const { history } = renderHistoryPage({ rows: WEEK });
    const answer = history.host.holdAnswers('plugin:history|summary');
    expect(screen.getByRole('status')).toHaveTextContent('Loading your history…');
    answer();
    expect(await screen.findByRole('heading', { name: 'Today' })).toBeInTheDocument();
    expect(screen.queryByRole('status')).not.toBeInTheDocument();
  });

  it('shows a week of use: today, the streak, and the breaks per day as a chart and a table', async () => {
    const { user } = renderHistoryPage({ rows: WEEK });
    await screen.findByRole('heading', { name: 'Today' });
    expect(
      ['Breaks taken', 'Skipped', 'Snoozed', 'Minutes of focus', 'Streak'].map((term) => [term, figure(term)]),
    ).toEqual([
      ['Breaks taken', '2'],
      ['Skipped', '1'],
      ['Snoozed', '2'],
      ['Minutes of focus', '85'],
      ['Streak', '3 days'],
    ]);

    const chart = screen.getByRole('img', { name: /^Breaks per day, last 7 days: 6 breaks taken, 2 skipped/ });
    expect(
      within(chart)
        .getAllByText(/^(Thu|Fri|Sat|Sun|Mon|Tue|Wed)$/)
        .map((label) => label.textContent),
    ).toEqual(['Thu', 'Fri', 'Sat', 'Sun', 'Mon', 'Tue', 'Wed']);
    // One bar for each day and body area with a break taken or skipped.
    const bars = (name: string) => within(chart).queryAllByTestId(name).length;
    expect([bars('bar-taken-back'), bars('bar-taken-wrist'), bars('bar-taken-eyes')]).toEqual([2, 1, 2]);
    expect([bars('bar-skipped-back'), bars('bar-skipped-wrist'), bars('bar-skipped-eyes')]).toEqual([1, 1, 0]);

    // The table is there for screen readers all along; "Show as table" shows it instead of the chart.
    const table = screen.getByRole('table', { name: 'Breaks per day, last 7 days' });
    expect(table).toHaveClass('sr-only');
    const cells = (day: string) =>
      within(within(table).getByRole('rowheader', { name: day }).closest('tr')!)
        .getAllByRole('cell')
        .map((cell) => cell.textContent);
    expect(cells('Wed, Jan 6')).toEqual(['1', '0', '1', '0', '1', '0']);
    expect(cells('Mon, Jan 4')).toEqual(['0', '0', '1', '1', '0', '0']);
    expect(within(table).getAllByRole('row')).toHaveLength(2 + 7);
    await user.click(button('Show as table'));
    // The button now says what its next press does, and keeps the focus.
    expect(button('Show as chart')).toHaveFocus();
    expect(button('Show as chart')).not.toHaveAttribute('aria-pressed');
    expect(table).not.toHaveClass('sr-only');
    expect(screen.queryByRole('img')).not.toBeInTheDocument();
    await user.click(button('Show as chart'));
    expect(button('Show as table')).toHaveFocus();
    expect(table).toHaveClass('sr-only');

    await user.click(button('Last 30 days'));
    expect(button('Last 30 days')).toHaveAttribute('aria-pressed', 'true');
    expect(button('Last 7 days')).toHaveAttribute('aria-pressed', 'false');
    expect(screen.getByRole('img', { name: /^Breaks per day, last 30 days: 7 breaks taken, 2 skipped/ })).toBeVisible();
    expect(within(screen.getByRole('table')).getAllByRole('row')).toHaveLength(2 + 30);
  });

  it('says when nothing was recorded yet', async () => {
    renderHistoryPage();
    expect(await screen.findByRole('heading', { name: 'No breaks recorded yet' })).toBeInTheDocument();
    expect(screen.queryByRole('img')).not.toBeInTheDocument();
    expect(screen.queryByText('Breaks taken')).not.toBeInTheDocument();
    expect(button('Export…')).toBeEnabled();
  });

  it("shows the host's reason when the history cannot be read, and tries again when asked", async () => {
    const { history, user } = renderHistoryPage({
      rows: WEEK,
      commands: {
        'plugin:history|summary': () => {
          throw new Error('History could not be read: unable to open database file');
        },
      },
    });
    expect(await screen.findByRole('heading', { name: 'Your history could not be loaded' })).toBeInTheDocument();
    expect(screen.getByRole('alert')).toHaveTextContent('History could not be read: unable to open database file');
    expect(screen.queryByRole('button', { name: 'Export…' })).not.toBeInTheDocument();

    history.host.handle('plugin:history|summary', () => ({ rows: WEEK, movedAside: null }));
    await user.click(button('Try again'));
    expect(await screen.findByRole('heading', { name: 'Today' })).toBeInTheDocument();
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
  });

  it('tells once that a damaged history file was set aside, naming it', async () => {
    renderHistoryPage({ rows: WEEK, movedAside: 'history.sqlite3.corrupt-20270106T091500Z' });
    expect(await screen.findByRole('heading', { name: 'The history file was damaged' })).toBeInTheDocument();
    expect(screen.getAllByText('history.sqlite3.corrupt-20270106T091500Z')).toHaveLength(1);
    expect(screen.getByText(/a new history was started/)).toBeInTheDocument();
  });

  it('asks again each time the window is shown, with the figures in view until the answer', async () => {
    const { history } = renderHistoryPage({ rows: WEEK });
    await waitFor(() => expect(figure('Breaks taken')).toBe('2'));
    setVisibility('hidden');
    history.rows.push(row(TODAY, 'break-completed', 'wrist', 3));
    const asked = history.host.callsTo('plugin:history|summary').length;

    setVisibility('visible');
    expect(figure('Breaks taken')).toBe('2');
    await waitFor(() => expect(figure('Breaks taken')).toBe('5'));
    expect(history.host.callsTo('plugin:history|summary').length).toBeGreaterThan(asked);
  });

  it.each<[string, FakeCommand, string | null, string | null]>([
    ['a file written', () => ({ saved: true, rows: 42 }), 'Exported 42 events', 'success'],
    ['a file of one event', () => ({ saved: true, rows: 1 }), 'Exported 1 event', 'success'],
    ['the save dialog closed', () => ({ saved: false }), null, null],
    [
      'a failure',
      () => {
        throw new Error('History could not be exported: Permission denied');
      },
      'History could not be exported: Permission denied',
      'error',
    ],
  ])('after an export, tells of %s', async (_case, answer, message, kind) => {
    const { history, user } = renderHistoryPage({ rows: WEEK, commands: { 'plugin:history|export': answer } });
    await user.click(await screen.findByRole('button', { name: 'Export…' }));
    await waitFor(() => expect(history.host.callsTo('plugin:history|export')).toHaveLength(1));
    await waitFor(() => expect(button('Export…')).toBeEnabled());
    if (message) expect(await messageKind(message)).toBe(kind);
    else expect(toasts()).toEqual([]);
  });

  it('clears the history only once confirmed, then shows what is left', async () => {
    const { history, user } = renderHistoryPage({ rows: WEEK });
    await user.click(await screen.findByRole('button', { name: 'Clear history' }));
    const dialog = screen.getByRole('alertdialog', { name: 'Clear history?' });
    expect(dialog).toHaveAccessibleDescription(
      'Every focus and break recorded on this computer will be deleted. This cannot be undone.',
    );
    expect(within(dialog).getByRole('button', { name: 'No, Keep' })).toHaveFocus();
    await user.click(within(dialog).getByRole('button', { name: 'No, Keep' }));
    expect(screen.queryByRole('alertdialog')).not.toBeInTheDocument();
    expect(history.host.callsTo('plugin:history|clear')).toEqual([]);

    await user.click(button('Clear history'));
    await user.click(within(screen.getByRole('alertdialog')).getByRole('button', { name: 'Yes, Clear' }));
    expect(await messageKind('History cleared')).toBe('success');
    expect(await screen.findByRole('heading', { name: 'No breaks recorded yet' })).toBeInTheDocument();
    expect(history.host.callsTo('plugin:history|clear')).toEqual([{}]);
  });

  it("keeps the figures and shows the host's reason when clearing fails", async () => {
    const { user } = renderHistoryPage({
      rows: WEEK,
      commands: {
        'plugin:history|clear': () => {
          throw new Error('History could not be cleared: attempt to write a readonly database');
        },
      },
    });
    await user.click(await screen.findByRole('button', { name: 'Clear history' }));
    await user.click(button('Yes, Clear'));
    expect(await messageKind('History could not be cleared: attempt to write a readonly database')).toBe('error');
    expect(figure('Breaks taken')).toBe('2');
  });

  it.each([
    [false, true],
    [true, false],
  ])('with reduced motion %s, the bars grow in: %s', async (prefersReducedMotion, grows) => {
    installFakeWindowMedia({ prefersReducedMotion });
    renderHistoryPage({ rows: WEEK });
    const bars = within(await screen.findByRole('img')).getAllByTestId(/^bar-/);
    expect(bars.every((bar) => bar.classList.contains('animate-grow-up'))).toBe(grows);
  });
});
