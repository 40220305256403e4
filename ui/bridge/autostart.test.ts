import { describe, expect, it } from 'vitest';
import { installFakeHost } from '../test/fakeHost';
import { checkAutostart, disableAutostart, enableAutostart } from './autostart';

const IS_ENABLED = 'plugin:autostart|is_enabled';

describe('login-start commands', () => {
  it.each([
    [true, true],
    [false, false],
    // Anything but a plain true (a host answering null, say) is not an enabled start.
    [null, false],
    ['true', false],
  ])('checkAutostart reads the host answer %j as %j', async (answer, enabled) => {
    const host = installFakeHost({ [IS_ENABLED]: () => answer });
    await expect(checkAutostart()).resolves.toBe(enabled);
    expect(host.calls).toEqual([{ cmd: IS_ENABLED, args: {} }]);
  });

  it.each([
    ['enable', enableAutostart],
    ['disable', disableAutostart],
  ] as const)('%s calls its command without arguments and settles with nothing', async (name, operation) => {
    const host = installFakeHost({ [`plugin:autostart|${name}`]: () => null });
    await expect(operation()).resolves.toBeUndefined();
    expect(host.calls).toEqual([{ cmd: `plugin:autostart|${name}`, args: {} }]);
  });

  it('passes the system error text on', async () => {
    installFakeHost({
      'plugin:autostart|disable': () => {
        throw new Error('No such file or directory (os error 2)');
      },
    });
    await expect(disableAutostart()).rejects.toThrow('No such file or directory (os error 2)');
  });

  it.each([
    ['checkAutostart', checkAutostart],
    ['enableAutostart', enableAutostart],
    ['disableAutostart', disableAutostart],
  ] as const)('%s fails in a plain browser', async (_name, operation) => {
    await expect(operation()).rejects.toThrow('the Stillwander host is not present');
  });
});
