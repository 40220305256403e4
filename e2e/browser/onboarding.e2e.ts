// The first visit in a plain browser: whatever path is asked for, the onboarding screen comes
// first; completing it stores both records in local storage and opens the main layout, which a
// reload keeps; the chosen settings take effect from the next start.
import { describe, expect, it } from 'vitest';
import { pathOf, saveScreenshot, storedJson, useBrowser } from './harness/browser';
import { defaultSettings } from './harness/settings-page';
import { breakCard, continueButton, onboardingHeading, returningUser, sidebarToggle } from './harness/shell-page';

const eyeStrainOnly = {
  breaks: { back: false, wrist: false, eyes: true },
  focusDuration: 1800,
  breakDuration: 300,
  snoozeDuration: 300,
};

describe('the first visit', () => {
  const browser = useBrowser();

  it.each(['/', '/settings', '/onboarding', '/no-such-view'])(
    'asked for %s, shows the onboarding screen at /onboarding',
    async (asked) => {
      const page = await browser.open(asked);
      await onboardingHeading(page).waitFor();
      expect(pathOf(page)).toBe('/onboarding');
      await page.getByText('Select the areas where you experience discomfort during work').waitFor();
      expect(await sidebarToggle(page).count()).toBe(0);
    },
  );

  it('offers the three cards in order, and Continue only while at least one is selected', async () => {
    const page = await browser.open('/');
    await onboardingHeading(page).waitFor();
    const text = await page.locator('body').innerText();
    const positions = [
      'Back Pain',
      'Lower back, neck, or shoulder discomfort',
      'Wrist Pain',
      'Carpal tunnel or wrist strain',
      'Eye Strain',
      'Dry eyes or visual fatigue',
      'Continue',
    ].map((shown) => text.indexOf(shown));
    expect(positions.every((at) => at >= 0)).toBe(true);
    expect(positions).toEqual([...positions].sort((a, b) => a - b));
    await saveScreenshot(page, 'onboarding-light-1280');

    expect(await continueButton(page).isDisabled()).toBe(true);
    await breakCard(page, 'Wrist Pain').click();
    await expect.poll(() => continueButton(page).isEnabled()).toBe(true);
    await saveScreenshot(page, 'onboarding-wrist-selected-light-1280');
    await breakCard(page, 'Wrist Pain').click();
    await expect.poll(() => continueButton(page).isDisabled()).toBe(true);
  });

  it('after "Eye Strain" and Continue: both records stored, the main layout at /, kept over a reload', async () => {
    const page = await browser.open('/');
    await onboardingHeading(page).waitFor();
    // The settings provider sits outside the routes: it has written the defaults already.
    await expect.poll(() => storedJson(page, 'preferences.settings')).toEqual(defaultSettings);
    expect(await storedJson(page, 'preferences.onboarding')).toBeUndefined();

    await breakCard(page, 'Eye Strain').click();
    await continueButton(page).click();
    await page.waitForURL((url) => url.pathname === '/');
    await sidebarToggle(page).waitFor();
    expect(await onboardingHeading(page).count()).toBe(0);
    // The running settings stay the ones in force before (the defaults) until the next start.
    await page.getByText('25:00').first().waitFor();

    expect(await storedJson(page, 'preferences.onboarding')).toEqual({ completed: true });
    const settings = (await storedJson(page, 'preferences.settings')) as typeof eyeStrainOnly;
    expect(settings).toEqual(eyeStrainOnly);
    expect(Object.keys(settings.breaks)).toEqual(['back', 'wrist', 'eyes']);

    await page.reload();
    await sidebarToggle(page).waitFor();
    expect(pathOf(page)).toBe('/');
    await page.getByText('30:00').first().waitFor();
    // Read at start, merged over the defaults and written back whole.
    await expect.poll(() => storedJson(page, 'preferences.settings')).toEqual({ ...defaultSettings, ...eyeStrainOnly });
    expect(await storedJson(page, 'preferences.onboarding')).toEqual({ completed: true });
  });

  it('a stored record {"completed": false} still leads to the onboarding screen', async () => {
    const page = await browser.open('/', { localStorage: { 'preferences.onboarding': '{"completed":false}' } });
    await onboardingHeading(page).waitFor();
    expect(pathOf(page)).toBe('/onboarding');
  });
});

describe('a returning visit', () => {
  const browser = useBrowser();

  it('"/onboarding" leads to "/" and the timer', async () => {
    const page = await browser.open('/onboarding', { localStorage: returningUser });
    await page.waitForURL((url) => url.pathname === '/');
    await sidebarToggle(page).waitFor();
    await page.getByText('25:00').first().waitFor();
  });

  it('an unknown path shows the layout with an empty content area', async () => {
    const page = await browser.open('/no-such-view', { localStorage: returningUser });
    await sidebarToggle(page).waitFor();
    expect(pathOf(page)).toBe('/no-such-view');
    expect(await page.getByText('25:00').count()).toBe(0);
    expect(await onboardingHeading(page).count()).toBe(0);
  });
});
