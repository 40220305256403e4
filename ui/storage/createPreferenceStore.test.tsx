import { renderHook } from '@testing-library/react';
import { StrictMode } from 'react';
import { describe, expect, it } from 'vitest';
import { installFakeHost } from '../test/fakeHost';
import { createPreferenceStore } from './createPreferenceStore';
import { FileStoreBackend } from './FileStoreBackend';
import { LocalStorageBackend } from './LocalStorageBackend';
import { usePreferenceStore } from './usePreferenceStore';

describe('createPreferenceStore', () => {
  it('uses local storage in a plain browser', () => {
    expect(createPreferenceStore()).toBeInstanceOf(LocalStorageBackend);
  });

  it("uses the host's store files inside the host, a new backend each time", () => {
    installFakeHost();
    const first = createPreferenceStore();
    expect(first).toBeInstanceOf(FileStoreBackend);
    expect(createPreferenceStore()).not.toBe(first);
  });
});

describe('usePreferenceStore', () => {
  it('keeps one store for the life of its component, another component gets its own', () => {
    const { result, rerender } = renderHook(() => usePreferenceStore(), { wrapper: StrictMode });
    const first = result.current;
    rerender();
    rerender();
    expect(result.current).toBe(first);
    expect(renderHook(() => usePreferenceStore()).result.current).not.toBe(first);
  });
});
