import { screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { expectNoEarlierMessage, messageKind, renderSettingsPage, toggle } from '../test/renderSettingsPage';

const IS_ENABLED = 'plugin:autostart|is_enabled';

// What the page asks the host each time it is shown: whether the program starts at login, and its version.
describe('SettingsPage and the host', () => {
  describe('"Start on system boot"', () => {
    it('is off until the host answers, and the host is asked once', async () => {
      let answer!: (enabled: boolean) => void;
      const enabled = new Promise<boolean>((resolve) => (answer = resolve));
      const { host } = await renderSettingsPage({ commands: { [IS_ENABLED]: () => enabled } });
      expect(toggle('Start on system boot')).toHaveAttribute('aria-checked', 'false');

      answer(true);
      await waitFor(() => expect(toggle('Start on system boot')).toHaveAttribute('aria-checked', 'true'));
      expect(host!.callsTo(IS_ENABLED)).toHaveLength(1);
    });

    it('asks the host to switch it off and on, and moves with a message each time', async () => {
      const { user, host } = await renderSettingsPage({ commands: { [IS_ENABLED]: () => true } });
      await waitFor(() => expect(toggle('Start on system boot')).toHaveAttribute('aria-checked', 'true'));

      await user.click(toggle('Start on system boot'));
      expect(await messageKind('Auto-start disabled')).toBe('info');
      expect(toggle('Start on system boot')).toHaveAttribute('aria-checked', 'false');

      await user.click(screen.getByText('Start on system boot'));
      expect(await messageKind('Auto-start enabled')).toBe('success');
      expect(toggle('Start on system boot')).toHaveAttribute('aria-checked', 'true');
      expect(host!.calls.map(({ cmd }) => cmd).filter((cmd) => cmd.startsWith('plugin:autostart|'))).toEqual([
        IS_ENABLED,
        'plugin:autostart|disable',
        'plugin:autostart|enable',
      ]);
    });

    it.each([
      { enabled: true, state: 'on', failing: 'disable' },
      { enabled: false, state: 'off', failing: 'enable' },
    ])('stays $state without a message when the host cannot $failing it', async ({ enabled, failing }) => {
      const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
      const { user } = await renderSettingsPage({
        commands: {
          [IS_ENABLED]: () => enabled,
          [`plugin:autostart|${failing}`]: () => {
            throw new Error('Permission denied (os error 13)');
          },
        },
      });
      await waitFor(() => expect(toggle('Start on system boot')).toHaveAttribute('aria-checked', String(enabled)));

      await user.click(toggle('Start on system boot'));
      await waitFor(() => expect(logged).toHaveBeenCalledWith('Failed to change auto-start:', expect.any(Error)));
      expect(toggle('Start on system boot')).toHaveAttribute('aria-checked', String(enabled));
      await expectNoEarlierMessage(user);
      logged.mockRestore();
    });

    it('stays off when the question fails, so a press switches it on', async () => {
      const { user, host } = await renderSettingsPage({
        commands: {
          [IS_ENABLED]: () => {
            throw new Error('Command plugin:autostart|is_enabled not allowed by ACL');
          },
        },
      });
      await user.click(toggle('Start on system boot'));
      expect(await messageKind('Auto-start enabled')).toBe('success');
      expect(host!.callsTo('plugin:autostart|disable')).toEqual([]);
    });
  });

  describe('the version footer', () => {
    it("shows the host's version", async () => {
      await renderSettingsPage();
      await waitFor(() => expect(screen.getByTestId('app-version')).toHaveTextContent(/^Version 0\.2\.0$/));
    });

    it('in a plain browser ends after "Version ", and the rest of the page works', async () => {
      const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
      const { user } = await renderSettingsPage({ inHost: false });
      await user.click(toggle('Start on system boot'));
      await waitFor(() => expect(logged).toHaveBeenCalledWith('Failed to change auto-start:', expect.any(Error)));
      await expectNoEarlierMessage(user);
      expect(screen.getByTestId('app-version').textContent).toBe('Version ');
      expect(toggle('Start on system boot')).toHaveAttribute('aria-checked', 'false');
      logged.mockRestore();
    });
  });
});
