// Updates in a plain browser, where there is no host to ask: the check at start fails with a
// message, and the update card says there is nothing new and shows the failure.
import { describe, expect, it } from 'vitest';
import { useBrowser } from './harness/browser';
import { settingsHeading } from './harness/settings-page';
import { returningUser } from './harness/shell-page';

describe('updates without a host', () => {
  const browser = useBrowser();

  it('the start shows "Error checking for updates"; so does the card, until dismissed', async () => {
    const page = await browser.open('/settings', { localStorage: returningUser });
    await settingsHeading(page).waitFor();
    const startMessage = page.locator('[data-sonner-toast]', {
      has: page.getByText('Error checking for updates', { exact: true }),
    });
    await startMessage.waitFor();
    expect(await startMessage.getAttribute('data-type')).toBe('error');
    expect(await startMessage.locator('[data-description]').textContent()).toBe('Error checking for updates');

    const cards = page.locator('[data-slot="card"]');
    const card = cards.last();
    expect(await card.getByRole('heading', { level: 3 }).textContent()).toBe('Update');
    expect(await card.locator('[data-slot="card-description"]').textContent()).toBe(
      'You already have the latest version!',
    );
    expect(await card.getByRole('alert').textContent()).toBe('Error checking for updates');
    expect(await card.getByRole('button').allTextContents()).toEqual(['Dismiss', 'Check for updates']);

    await card.getByRole('button', { name: 'Dismiss' }).click();
    await card.getByRole('alert').waitFor({ state: 'detached' });
    // Asked again, the check fails again the same way.
    await card.getByRole('button', { name: 'Check for updates' }).click();
    await card.getByRole('alert').waitFor();
    expect(await card.getByRole('button').allTextContents()).toEqual(['Dismiss', 'Check for updates']);
  });
});
