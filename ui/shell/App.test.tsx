import { render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { installFakeStoreHost } from '../test/fakeStoreHost';
import { App } from './App';

const KEY = 'preferences.settings';

describe('App', () => {
  it("counts down from the stored focus length inside the host and writes the settings back to the host's file", async () => {
    const { files } = installFakeStoreHost({ 'settings.json': { [KEY]: { focusDuration: 600 } } });
    render(<App />, { reactStrictMode: true });
    await waitFor(() => expect(screen.getByRole('timer')).toHaveTextContent('10:00'));
    await waitFor(() => expect(files['settings.json'][KEY]).toMatchObject({ focusDuration: 600, breakDuration: 300 }));
  });

  it('counts down from the default 25:00 in a plain browser with nothing stored, and stores the defaults', async () => {
    render(<App />, { reactStrictMode: true });
    expect(screen.getByRole('timer')).toHaveTextContent('25:00');
    await waitFor(() => expect(JSON.parse(localStorage.getItem(KEY) ?? 'null')).toMatchObject({ focusDuration: 1500 }));
    expect(screen.getByRole('timer')).toHaveTextContent('25:00');
  });
});
