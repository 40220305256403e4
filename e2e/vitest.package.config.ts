import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';

// The Debian package: made from the release build, checked with Debian's tools, and started from
// a scratch root under X (Xvfb) with a private D-Bus session, as the host tests are.
export default defineConfig({
  root: fileURLToPath(new URL('..', import.meta.url)),
  test: {
    include: ['e2e/package/**/*.e2e.ts'],
    environment: 'node',
    globalSetup: ['e2e/host/harness/display-and-bus.ts'],
    testTimeout: 60_000,
    hookTimeout: 60_000,
  },
});
