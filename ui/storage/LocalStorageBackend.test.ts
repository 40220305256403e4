import { afterEach, describe, expect, it, vi } from 'vitest';
import { LocalStorageBackend } from './LocalStorageBackend';

describe('LocalStorageBackend', () => {
  afterEach(() => {
    vi.restoreAllMocks();
  });

  it.each([
    ['an absent item', null, null],
    ['an empty item', '', null],
    ['invalid JSON', '{"focusDuration":', null],
    ['an object', '{"focusDuration":600,"breaks":{"back":true}}', { focusDuration: 600, breaks: { back: true } }],
    ['a number', '3', 3],
    ['false', 'false', false],
  ])('get reads %s as %j', async (_case, item, expected) => {
    if (item !== null) localStorage.setItem('preferences.settings', item);
    await expect(new LocalStorageBackend().get('preferences.settings')).resolves.toEqual(expected);
  });

  it('get yields null when local storage cannot be read', async () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new DOMException('The operation is insecure.', 'SecurityError');
    });
    await expect(new LocalStorageBackend().get('preferences.settings')).resolves.toBeNull();
  });

  it('set writes compact JSON under the key itself, remove takes the item away', async () => {
    const store = new LocalStorageBackend();
    await store.set('preferences.onboarding', { completed: true, types: ['back', 'eyes'] });
    expect(localStorage.getItem('preferences.onboarding')).toBe('{"completed":true,"types":["back","eyes"]}');
    expect(localStorage.length).toBe(1);

    await store.remove('preferences.onboarding');
    expect(localStorage.getItem('preferences.onboarding')).toBeNull();
  });

  it('set passes a failed write on', async () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    });
    await expect(new LocalStorageBackend().set('k', 1)).rejects.toThrow('The quota has been exceeded.');
  });
});
