import { screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { defaultSettings, type Settings } from '../settings';
import {
  button,
  expectNoEarlierMessage,
  field,
  messageKind,
  renderSettingsPage,
  SEND_NOTIFICATION,
  toggle,
} from '../test/renderSettingsPage';

// Flags and break types that no preset or duration edit may touch.
const customised: Settings = {
  focusDuration: 1200,
  breakDuration: 600,
  snoozeDuration: 90,
  breaks: { back: true, wrist: false, eyes: true },
  allowNotifications: false,
  autoBreak: true,
  autoFocus: false,
  awayAware: false,
  awayAfterMinutes: 10,
  holdBreaksWhenBusy: false,
  holdAtMostMinutes: 45,
};

describe('SettingsPage', () => {
  it('shows the cards in order, each control named by its label', async () => {
    await renderSettingsPage();
    expect(screen.getByRole('heading', { level: 2 })).toHaveTextContent('Settings');
    expect(screen.getAllByRole('heading', { level: 3 }).map((heading) => heading.textContent)).toEqual([
      'Quick Presets',
      'Intervals',
      'Automation',
      'Away from the computer',
      "Don't interrupt",
      'Notifications',
      'Auto Start',
      'Theme',
      'Reset Settings',
      'Update',
    ]);
    expect(screen.getByText('Automatic transitions between focus and break')).toBeInTheDocument();
    expect(screen.getByText('New themes coming soon...').tagName).toBe('EM');
    expect(screen.getByText('New themes coming soon...').parentElement).toHaveTextContent(
      /^🧑🎨 New themes coming soon\.\.\.$/u,
    );

    for (const [label, id] of [
      ['Focus Duration (minutes)', 'focus-duration'],
      ['Break Duration (minutes)', 'break-duration'],
      ['Snooze Duration (minutes)', 'snooze-duration'],
      ['Away after (minutes)', 'away-after'],
      ['Hold at most (minutes)', 'hold-at-most'],
    ]) {
      const input = field(label);
      expect(input).toHaveAttribute('id', id);
      expect(input).toHaveAttribute('type', 'text');
      expect(input).toHaveAttribute('inputmode', 'numeric');
      expect(input).toHaveAttribute('pattern', '[0-9]*');
      for (const limit of ['min', 'max', 'step']) expect(input).not.toHaveAttribute(limit);
    }
    for (const name of [
      'Auto Start Break',
      'Auto Start Focus',
      "Notice when I'm away",
      'Hold breaks while I present',
      'Enable Notifications',
      'Dark Mode',
    ])
      expect(toggle(name)).toBeInTheDocument();
    expect(toggle("Notice when I'm away")).toHaveAccessibleDescription(
      "Pause the focus while you're away; time away as long as a break counts as one.",
    );
    expect(toggle('Hold breaks while I present')).toHaveAccessibleDescription(
      'While do-not-disturb is on or a full-screen window is in front, a break waits until that ends.',
    );
    expect(toggle('Start on system boot')).toHaveAttribute('id', 'auto-start');
  });

  it('shows the stored durations in minutes, fractional ones as they are', async () => {
    await renderSettingsPage({ stored: customised });
    await waitFor(() => expect(field('Focus Duration (minutes)')).toHaveValue('20'));
    expect(field('Break Duration (minutes)')).toHaveValue('10');
    expect(field('Snooze Duration (minutes)')).toHaveValue('1.5');
    expect(field('Away after (minutes)')).toHaveValue('10');
    expect(field('Hold at most (minutes)')).toHaveValue('45');
  });

  describe('a duration field', () => {
    it.each([
      {
        case: 'a letter after digits is refused',
        label: 'Focus Duration (minutes)',
        keys: '12a',
        shown: '12',
        seconds: 720,
        afterLeaving: { shown: '12', seconds: 720 },
      },
      {
        case: 'cleared, it is 0 while edited and the default once left, not the value before',
        label: 'Focus Duration (minutes)',
        keys: '',
        shown: '',
        seconds: 0,
        afterLeaving: { shown: '25', seconds: 1500 },
      },
      {
        case: 'a 0 typed is the default once left',
        label: 'Break Duration (minutes)',
        keys: '0',
        shown: '',
        seconds: 0,
        afterLeaving: { shown: '5', seconds: 300 },
      },
      {
        case: '999 minutes are taken whole',
        label: 'Snooze Duration (minutes)',
        keys: '999',
        shown: '999',
        seconds: 59940,
        afterLeaving: { shown: '999', seconds: 59940 },
      },
      {
        case: 'the away time is kept in minutes',
        label: 'Away after (minutes)',
        keys: '12',
        shown: '12',
        seconds: 12,
        afterLeaving: { shown: '12', seconds: 12 },
      },
      {
        case: 'an away time of 0 is 5 minutes once left',
        label: 'Away after (minutes)',
        keys: '0',
        shown: '',
        seconds: 0,
        afterLeaving: { shown: '5', seconds: 5 },
      },
      {
        case: 'a hold limit cleared is 30 minutes once left',
        label: 'Hold at most (minutes)',
        keys: '',
        shown: '',
        seconds: 0,
        afterLeaving: { shown: '30', seconds: 30 },
      },
      {
        case: 'a point is refused',
        label: 'Snooze Duration (minutes)',
        keys: '2.5',
        shown: '25',
        seconds: 1500,
        afterLeaving: { shown: '25', seconds: 1500 },
      },
    ])('$case', async ({ label, keys, shown, seconds, afterLeaving }) => {
      const durationField = {
        'Focus Duration (minutes)': 'focusDuration',
        'Break Duration (minutes)': 'breakDuration',
        'Snooze Duration (minutes)': 'snoozeDuration',
        'Away after (minutes)': 'awayAfterMinutes',
        'Hold at most (minutes)': 'holdAtMostMinutes',
      } as const;
      const { user, storedSettings } = await renderSettingsPage({ stored: { ...customised, focusDuration: 3000 } });
      const name = durationField[label as keyof typeof durationField];

      await user.clear(field(label));
      if (keys) await user.type(field(label), keys);
      expect(field(label)).toHaveValue(shown);
      await waitFor(() => expect(storedSettings()?.[name]).toBe(seconds));

      await user.tab();
      expect(field(label)).toHaveValue(afterLeaving.shown);
      await waitFor(() =>
        expect(storedSettings()).toEqual({ ...customised, focusDuration: 3000, [name]: afterLeaving.seconds }),
      );
    });

    it('hands every keystroke on at once', async () => {
      const { user, writtenDurations } = await renderSettingsPage();
      await user.clear(field('Focus Duration (minutes)'));
      await user.type(field('Focus Duration (minutes)'), '50');
      await waitFor(() => expect(writtenDurations('focusDuration').slice(-3)).toEqual([0, 300, 3000]));
    });

    it('drops leading zeros', async () => {
      const { user, storedSettings } = await renderSettingsPage();
      await user.clear(field('Focus Duration (minutes)'));
      await user.paste('007');
      expect(field('Focus Duration (minutes)')).toHaveValue('7');
      await waitFor(() => expect(storedSettings()?.focusDuration).toBe(420));
    });
  });

  it.each([
    { preset: 'Deep Work', label: 'Deep Work (50/5)', minutes: ['50', '5', '5'], seconds: [3000, 300, 300] },
    { preset: 'Light Mode', label: 'Light Mode (25/5)', minutes: ['25', '5', '5'], seconds: [1500, 300, 300] },
  ])('the $preset preset sets its durations, leaves the rest and says so', async (c) => {
    const { user, storedSettings } = await renderSettingsPage({ stored: customised });
    await user.click(button(c.label));

    expect(await messageKind(`Applied ${c.preset} preset`)).toBe('success');
    const [focusDuration, breakDuration, snoozeDuration] = c.seconds;
    await waitFor(() =>
      expect(storedSettings()).toEqual({ ...customised, focusDuration, breakDuration, snoozeDuration }),
    );
    expect(
      ['Focus Duration (minutes)', 'Break Duration (minutes)', 'Snooze Duration (minutes)'].map(
        (label) => field(label).value,
      ),
    ).toEqual(c.minutes);
  });

  it.each([
    { name: 'Auto Start Break', setting: 'autoBreak' },
    { name: 'Auto Start Focus', setting: 'autoFocus' },
    { name: 'Enable Notifications', setting: 'allowNotifications' },
    { name: "Notice when I'm away", setting: 'awayAware' },
    { name: 'Hold breaks while I present', setting: 'holdBreaksWhenBusy' },
  ] as const)('$name hands over the negation of $setting and nothing else', async ({ name, setting }) => {
    for (const start of [true, false]) {
      const stored = { ...customised, [setting]: start };
      const { user, storedSettings, unmount } = await renderSettingsPage({ stored });
      await waitFor(() => expect(toggle(name)).toHaveAttribute('aria-checked', String(start)));

      await user.click(toggle(name));
      expect(toggle(name)).toHaveAttribute('aria-checked', String(!start));
      await waitFor(() => expect(storedSettings()).toEqual({ ...stored, [setting]: !start }));
      unmount();
    }
  });

  it('the hold switch and its limit work from the keyboard', async () => {
    const { user, storedSettings } = await renderSettingsPage({ stored: customised });
    await waitFor(() => expect(field('Hold at most (minutes)')).toHaveValue('45'));
    toggle('Hold breaks while I present').focus();
    await user.keyboard(' ');
    await user.tab();
    expect(field('Hold at most (minutes)')).toHaveFocus();
    await user.keyboard('{Backspace}{Backspace}90');
    await waitFor(() =>
      expect(storedSettings()).toEqual({ ...customised, holdBreaksWhenBusy: true, holdAtMostMinutes: 90 }),
    );
  });

  describe('"Test Notification"', () => {
    it('hands the coordinator the test request, which the host shows', async () => {
      const { user, host, sentRequests } = await renderSettingsPage();
      await user.click(button('Test Notification'));

      expect(sentRequests).toStrictEqual([
        {
          title: 'Test Notification',
          body: 'This is a test notification to verify your settings.',
          duration: 'short',
          sound: 'im',
          buttons: [{ label: 'It works!', action: 'test_button_action' }],
        },
      ]);
      await waitFor(() =>
        expect(host!.callsTo(SEND_NOTIFICATION)).toEqual([
          {
            title: 'Test Notification',
            body: 'This is a test notification to verify your settings.',
            duration: 'short',
            sound: 'im',
            buttons: [['It works!', 'test_button_action']],
          },
        ]),
      );
    });

    it('sends nothing while notifications are off', async () => {
      const { user, host, sentRequests } = await renderSettingsPage({ stored: { allowNotifications: false } });
      await user.click(button('Test Notification'));
      // The press after switching them on is sent; the one before it never reaches the host.
      await user.click(toggle('Enable Notifications'));
      await user.click(button('Test Notification'));

      expect(sentRequests).toHaveLength(2);
      await waitFor(() => expect(host!.callsTo(SEND_NOTIFICATION)).toHaveLength(1));
    });

    it('shows nothing on the page when the send fails', async () => {
      const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
      const { user } = await renderSettingsPage({
        commands: {
          [SEND_NOTIFICATION]: () => {
            throw new Error('no notification server');
          },
        },
      });
      await user.click(button('Test Notification'));
      await waitFor(() => expect(logged).toHaveBeenCalledWith('Error sending notification:', expect.any(Error)));
      await expectNoEarlierMessage(user);
      logged.mockRestore();
    });
  });

  it('"Reset to Defaults" returns every setting to its default and keeps the dark theme', async () => {
    const { user, host, storedSettings } = await renderSettingsPage({ stored: customised, theme: 'dark' });
    await waitFor(() => expect(field('Focus Duration (minutes)')).toHaveValue('20'));
    await user.click(button('Reset to Defaults'));

    expect(await messageKind('Settings reset to defaults')).toBe('success');
    await waitFor(() => expect(storedSettings()).toEqual(defaultSettings));
    expect(field('Focus Duration (minutes)')).toHaveValue('25');
    expect(toggle('Dark Mode')).toHaveAttribute('aria-checked', 'true');
    expect(document.documentElement).toHaveClass('dark');
    expect(localStorage.getItem('theme')).toBe('dark');
    expect(host!.callsTo('plugin:app|set_app_theme')).toEqual([{ theme: 'dark' }]);
  });

  it('"Dark Mode" switches the theme', async () => {
    const { user, host } = await renderSettingsPage({ theme: 'light' });
    expect(toggle('Dark Mode')).toHaveAttribute('aria-checked', 'false');

    await user.click(toggle('Dark Mode'));
    expect(toggle('Dark Mode')).toHaveAttribute('aria-checked', 'true');
    expect(document.documentElement).toHaveClass('dark');
    await waitFor(() => expect(host!.callsTo('plugin:app|set_app_theme').at(-1)).toEqual({ theme: 'dark' }));
  });
});
