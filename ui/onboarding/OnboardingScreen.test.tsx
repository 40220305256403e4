import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MemoryRouter, Route, Routes } from 'react-router';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeStoreHost } from '../test/fakeStoreHost';
import { OnboardingProvider } from './OnboardingProvider';
import { OnboardingScreen } from './OnboardingScreen';

const ONBOARDING = 'preferences.onboarding';
const SETTINGS = 'preferences.settings';
const SET = 'plugin:store|set';

/** The screen at "/onboarding" inside its provider, with a marker page at "/". */
function renderScreen() {
  const user = userEvent.setup();
  render(
    <OnboardingProvider>
      <MemoryRouter initialEntries={['/onboarding']}>
        <Routes>
          <Route path="/onboarding" element={<OnboardingScreen />} />
          <Route path="/" element={<p>Main layout</p>} />
        </Routes>
      </MemoryRouter>
    </OnboardingProvider>,
    { reactStrictMode: true },
  );
  const card = (title: string) => screen.getByRole('button', { name: title });
  const continueButton = () => screen.getByRole('button', { name: 'Continue' });
  const clickCards = async (titles: string[]) => {
    for (const title of titles) await user.click(card(title));
  };
  return { user, card, continueButton, clickCards };
}

describe('OnboardingScreen', () => {
  afterEach(() => {
    vi.restoreAllMocks();
  });

  it('shows the three choices unselected with Continue disabled; a second click unselects a card', async () => {
    installFakeStoreHost();
    const { user, card, continueButton } = renderScreen();

    expect(screen.getByRole('heading', { name: "Let's personalize your breaks" })).toBeInTheDocument();
    expect(screen.getByText('Select the areas where you experience discomfort during work')).toBeInTheDocument();
    const cards = within(screen.getByRole('group', { name: 'Areas of discomfort' })).getAllByRole('button');
    expect(cards.map((button) => [button.getAttribute('aria-pressed'), button.textContent])).toEqual([
      ['false', 'Back PainLower back, neck, or shoulder discomfort'],
      ['false', 'Wrist PainCarpal tunnel or wrist strain'],
      ['false', 'Eye StrainDry eyes or visual fatigue'],
    ]);
    expect(card('Eye Strain')).toHaveAccessibleDescription('Dry eyes or visual fatigue');
    expect(continueButton()).toBeDisabled();

    await user.click(card('Wrist Pain'));
    expect(card('Wrist Pain')).toHaveAttribute('aria-pressed', 'true');
    expect(continueButton()).toBeEnabled();

    await user.click(card('Wrist Pain'));
    expect(card('Wrist Pain')).toHaveAttribute('aria-pressed', 'false');
    expect(continueButton()).toBeDisabled();
  });

  it.each([
    [['Eye Strain'], { back: false, wrist: false, eyes: true }],
    [['Eye Strain', 'Back Pain'], { back: true, wrist: false, eyes: true }],
    [['Back Pain', 'Wrist Pain', 'Eye Strain', 'Wrist Pain'], { back: true, wrist: false, eyes: true }],
  ])('after clicking %j, Continue stores the chosen types and opens the main layout', async (clicks, breaks) => {
    const { files } = installFakeStoreHost();
    const { user, clickCards, continueButton } = renderScreen();

    await clickCards(clicks);
    await user.click(continueButton());

    expect(await screen.findByText('Main layout')).toBeInTheDocument();
    expect(files['onboarding.json'][ONBOARDING]).toEqual({ completed: true });
    expect(files['settings.json'][SETTINGS]).toEqual({
      breaks,
      focusDuration: 1800,
      breakDuration: 300,
      snoozeDuration: 300,
    });
  });

  it('stays unchanged with the selection kept when completing fails, and writes once however often Continue is pressed', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { host } = installFakeStoreHost();
    const refusals: Array<() => void> = [];
    host.handle(SET, () => new Promise((_resolve, reject) => refusals.push(() => reject(new Error('disk full')))));
    const { user, card, clickCards, continueButton } = renderScreen();

    await clickCards(['Back Pain', 'Eye Strain']);
    await user.click(continueButton());
    await user.click(continueButton());
    await waitFor(() => expect(refusals).toHaveLength(2));
    refusals.forEach((refuse) => refuse());

    await waitFor(() => expect(logged).toHaveBeenCalledWith('Error completing onboarding:', new Error('disk full')));
    expect(host.callsTo(SET)).toHaveLength(2);
    expect(screen.queryByText('Main layout')).not.toBeInTheDocument();
    expect(card('Back Pain')).toHaveAttribute('aria-pressed', 'true');
    expect(card('Wrist Pain')).toHaveAttribute('aria-pressed', 'false');
    expect(card('Eye Strain')).toHaveAttribute('aria-pressed', 'true');
    expect(continueButton()).toBeEnabled();
  });
});
