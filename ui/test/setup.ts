import '@testing-library/jest-dom/vitest';
import { cleanup } from '@testing-library/react';
import { afterEach } from 'vitest';
import { removeFakeHost } from './fakeHost';

afterEach(() => {
  cleanup();
  localStorage.clear();
  // Also fails the test if the code under test called a host command it did not expect.
  removeFakeHost();
});
