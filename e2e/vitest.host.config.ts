import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';

// Host end-to-end tests: the real executable under X (Xvfb) and a private D-Bus session.
// One app at a time (windows are found by title, the display is shared), and generous timeouts
// because every test starts real processes.
export default defineConfig({
  root: fileURLToPath(new URL('..', import.meta.url)),
  test: {
    include: ['e2e/host/**/*.e2e.ts'],
    environment: 'node',
    globalSetup: ['e2e/host/harness/display-and-bus.ts'],
    setupFiles: ['e2e/host/harness/user-at-the-computer.ts'],
    fileParallelism: false,
    testTimeout: 60_000,
    hookTimeout: 60_000,
  },
});
