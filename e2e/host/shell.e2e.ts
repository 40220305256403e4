// The first run of the real app in a fresh home: the onboarding screen, the choice written to the
// preference files in their exact text, and the next start that goes straight to the main layout
// with the chosen focus length in effect.
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { waitFor } from '../shared/wait';
import { DrivenApp } from './harness/app';
import { createScratchHome, type ScratchHome } from './harness/scratch-home';
import { eyeStrainSettingsFile, mergedEyeStrainSettingsFile, onboardingDoneFile } from './harness/store-files';
import { findWindow, screenshotWhenDrawn } from './harness/x11';

const onboardingHeading = `//*[normalize-space()="Let's personalize your breaks"]`;
const sidebarToggle = "//header//button[normalize-space()='Toggle Sidebar' or @aria-label='Toggle Sidebar']";

describe('the first run of the real app', () => {
  let home: ScratchHome;
  let app: DrivenApp | undefined;
  const storeFile = (name: string) => home.storeFile(name);

  beforeAll(() => {
    home = createScratchHome();
  });
  afterEach(async () => {
    await app?.close();
    app = undefined;
  });
  afterAll(() => home?.remove());

  const bodyText = async (driven: DrivenApp) => driven.session.elementText(await driven.session.findElement('//body'));
  const waitForText = (driven: DrivenApp, text: string) =>
    waitFor(
      `"${text}" in the page`,
      async () => ((await bodyText(driven)).includes(text) ? true : undefined),
      20_000,
      100,
    );

  it('shows the onboarding; "Eye Strain" + Continue lead to the main layout and write both files', async () => {
    app = await DrivenApp.start(home);
    const { session } = app;
    const window = await findWindow(home.env, 'Stillwander');

    const heading = await waitFor('the onboarding screen', () => session.findElement(onboardingHeading), 20_000, 100);
    expect(await session.elementText(heading)).toBe("Let's personalize your breaks");
    expect(await session.url()).toBe('stillwander://localhost/onboarding');
    await screenshotWhenDrawn(home.env, 'host-onboarding', window.id);
    // Reading the onboarding record opens its file but writes nothing until something is set.
    await waitFor('the defaults in settings.json', async () => storeFile('settings.json'));
    expect(JSON.parse(storeFile('settings.json')!)['preferences.settings'].focusDuration).toBe(1500);
    expect(storeFile('onboarding.json')).toBeUndefined();

    await session.click(await session.findElement("//button[contains(normalize-space(), 'Eye Strain')]"));
    await session.click(await session.findElement("//button[normalize-space()='Continue']"));

    await waitFor('the main layout', () => session.findElement(sidebarToggle), 20_000, 100);
    await waitForText(app, '25:00'); // the defaults stay in force until the next start
    expect(await session.url()).toBe('stillwander://localhost/');
    expect(await bodyText(app)).not.toContain("Let's personalize your breaks");

    expect(await waitFor('onboarding.json', async () => storeFile('onboarding.json'))).toBe(onboardingDoneFile);
    expect(
      await waitFor('the onboarding choice in settings.json', async () => {
        const text = storeFile('settings.json');
        return text?.includes('"focusDuration": 1800') ? text : undefined;
      }),
    ).toBe(eyeStrainSettingsFile);
    await screenshotWhenDrawn(home.env, 'host-main-layout-after-onboarding', window.id);
  });

  it('the next start in the same home opens the main layout with the chosen 30:00 focus', async () => {
    expect(storeFile('onboarding.json')).toBe(onboardingDoneFile);
    app = await DrivenApp.start(home);
    const { session } = app;
    const window = await findWindow(home.env, 'Stillwander');

    await waitFor('the main layout', () => session.findElement(sidebarToggle), 20_000, 100);
    await waitForText(app, '30:00');
    expect(await session.url()).toBe('stillwander://localhost/');
    expect(await bodyText(app)).not.toContain("Let's personalize your breaks");

    expect(
      await waitFor('the merged record written back', async () => {
        const text = storeFile('settings.json');
        return text?.includes('allowNotifications') ? text : undefined;
      }),
    ).toBe(mergedEyeStrainSettingsFile);
    expect(storeFile('onboarding.json')).toBe(onboardingDoneFile);
    await screenshotWhenDrawn(home.env, 'host-main-layout-next-start', window.id);
  });
});
