import { screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fullDownload, handleUpdater, pendingUpdate, type FakeUpdaterOptions } from '../test/fakeUpdaterHost';
import { button, renderSettingsPage } from '../test/renderSettingsPage';
import { updateButtonOf } from './updateButton';
import type { UpdaterContextValue, UpdateStatus } from '../updates';

const card = () =>
  screen.getByRole('heading', { name: 'Update', level: 3 }).closest<HTMLElement>('[data-slot="card"]')!;
const cardButtons = () =>
  within(card())
    .getAllByRole('button')
    .map((one) => [one.textContent, !one.hasAttribute('disabled')]);

/** The kind of the message titled `title` once it has popped up ("success", "loading" …). */
async function messageKind(title: string) {
  const shown = await screen.findByText(title, { selector: '[data-title]' });
  return shown.closest('[data-sonner-toast]')?.getAttribute('data-type');
}

/** The page in a fake host whose updater answers as given, with the check at start on. */
async function renderWithUpdater(options: FakeUpdaterOptions = {}) {
  const page = await renderSettingsPage({
    checkForUpdatesAtStart: true,
    commands: { 'plugin:updater|check': () => null },
  });
  handleUpdater(page.host!, options);
  return page;
}

// Whole flows through the page, one with the manager's 1.5 s pause before the restart.
describe('the update card', { timeout: 30_000 }, () => {
  let logged: ReturnType<typeof vi.spyOn>;
  beforeEach(() => {
    logged = vi.spyOn(console, 'error').mockImplementation(() => {});
  });
  afterEach(() => logged.mockRestore());

  it('in a plain browser says there is nothing new and shows the failed check until dismissed', async () => {
    const { user } = await renderSettingsPage({ inHost: false, checkForUpdatesAtStart: true });
    expect(await messageKind('Error checking for updates')).toBe('error');
    const alert = await within(card()).findByRole('alert');
    expect(alert).toHaveTextContent(/^Error checking for updates$/);
    expect(within(card()).getByText('You already have the latest version!')).toBeInTheDocument();
    expect(
      within(card()).getByRole('heading', { name: 'Update' }).querySelector('svg.lucide-refresh-cw'),
    ).not.toBeNull();
    expect(cardButtons()).toEqual([
      ['Dismiss', true],
      ['Check for updates', true],
    ]);

    await user.click(within(card()).getByRole('button', { name: 'Dismiss' }));
    expect(within(card()).queryByRole('alert')).toBeNull();
  });

  it('follows a found update through download, ready and a refused restart', async () => {
    const page = await renderWithUpdater();
    // The check at start found nothing; the user's check finds the update.
    await page.user.click(button('Check for updates'));
    expect(await within(card()).findByText('New version available: 0.3.0')).toBeInTheDocument();
    expect(await messageKind('New version availabel!')).toBe('info');
    expect(cardButtons()).toEqual([
      ['Check for updates', true],
      ['Download Update', true],
    ]);

    // The whole file arrives, and the host holds its answer back until the test lets it go.
    let release!: () => void;
    page.host!.handle('plugin:updater|download_and_install', ({ onEvent }) => {
      for (const message of fullDownload) page.host!.sendToChannel(onEvent, message);
      return new Promise((resolve) => (release = () => resolve(null)));
    });
    await page.user.click(button('Download Update'));
    const bar = await within(card()).findByRole('progressbar', { name: 'Download progress' });
    await waitFor(() => expect(bar).toHaveAttribute('aria-valuenow', '100'));
    expect(cardButtons()).toEqual([['Downloading... 100%', false]]);
    expect(screen.getByText('Downloading... 100%', { selector: '[data-title]' })).toBeInTheDocument();
    expect(screen.getByText('200 Bytes of 200 Bytes')).toBeInTheDocument();

    release();
    expect(await messageKind('Update ready to install!')).toBe('success');
    // The loading message leaves with a short fade.
    await waitFor(() => expect(screen.queryByText('Downloading... 100%', { selector: '[data-title]' })).toBeNull());
    expect(within(card()).queryByRole('progressbar')).toBeNull();
    expect(cardButtons()).toEqual([['Install and Restart', true]]);

    await page.user.click(button('Install and Restart'));
    expect(cardButtons()).toEqual([['Installing...', false]]);
    expect(await messageKind('Restarting app...')).toBe('loading');
    expect(await messageKind('There was an error installing the update')).toBe('error');
    expect(screen.getByText('Error restarting app - Try manually restarting')).toBeInTheDocument();
    expect(within(card()).getByRole('alert')).toHaveTextContent('Error restarting app');
    expect(cardButtons()).toEqual([
      ['Dismiss', true],
      ['Install and Restart', true],
    ]);
  });

  it('a check asked from the card that finds nothing says so; the check at start did not', async () => {
    const page = await renderWithUpdater({ checks: [null] });
    await waitFor(() => expect(page.host!.callsTo('plugin:updater|check')).toHaveLength(1));
    await page.user.click(button('Check for updates'));
    expect(await messageKind('You already have the latest version!')).toBe('success');
    expect(screen.getAllByRole('listitem').map((message) => message.textContent)).toEqual([
      'You already have the latest version!',
    ]);
  });

  it.each([
    ['no-channel', 'Updates are not set up for this build.'],
    ['package-managed', "Stillwander is updated by your system's package manager."],
  ])('a copy that is %s checks nothing at start and offers no buttons', async (availability, says) => {
    const page = await renderSettingsPage({
      checkForUpdatesAtStart: true,
      commands: { 'plugin:updater|availability': () => availability, 'plugin:updater|check': () => null },
    });
    expect(await within(card()).findByText(says)).toBeInTheDocument();
    expect(within(card()).queryAllByRole('button')).toEqual([]);
    expect(page.host!.callsTo('plugin:updater|availability')).toHaveLength(1);
    expect(page.host!.callsTo('plugin:updater|check')).toEqual([]);
  });

  it('shows "Checking..." while the check runs', async () => {
    const page = await renderWithUpdater({ checks: [pendingUpdate] });
    const release = page.host!.holdAnswers('plugin:updater|check');
    await page.user.click(button('Check for updates'));
    expect(cardButtons()).toEqual([['Checking...', false]]);
    release();
    await within(card()).findByText('New version available: 0.3.0');
  });
});

describe('updateButtonOf', () => {
  const withStatus = (status: UpdateStatus, percentage?: number) =>
    ({
      status,
      progress: percentage === undefined ? null : { downloaded: 0, contentLength: 0, percentage },
    }) as UpdaterContextValue;

  it.each<[UpdateStatus, number | undefined, string, boolean]>([
    ['idle', undefined, 'Check for updates', true],
    ['checking', undefined, 'Checking...', false],
    ['downloading', undefined, 'Downloading... 0%', false],
    ['downloading', 42, 'Downloading... 42%', false],
    ['ready', 100, 'Install and Restart', true],
    ['installing', 100, 'Installing...', false],
  ])('"%s" at %s per cent shows "%s", enabled: %s', (status, percentage, label, enabled) => {
    const shown = updateButtonOf(withStatus(status, percentage));
    expect([shown.label, shown.enabled, shown.onPress !== undefined]).toEqual([label, enabled, enabled]);
  });
});
