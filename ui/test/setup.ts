import '@testing-library/jest-dom/vitest';
import { cleanup, configure } from '@testing-library/react';
import { afterEach } from 'vitest';
import { removeFakeHost } from './fakeHost';
import { settleMessages } from './messageArea';

// findBy… and waitFor wait for a condition, not for a time. The default second is too short for a
// view loaded on demand (the onboarding screen) on a busy machine, where its first import alone
// can take longer; a test that passes still ends as soon as the condition holds.
configure({ asyncUtilTimeout: 10_000 });

afterEach(async () => {
  cleanup();
  // What the page does as it is taken down (giving back its event registrations, say) still
  // reaches the fake host, and is checked like any other call.
  await new Promise((resolve) => setTimeout(resolve, 0));
  await settleMessages();
  localStorage.clear();
  // Also fails the test if the code under test called a host command it did not expect.
  removeFakeHost();
});
