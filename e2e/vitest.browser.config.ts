import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';

// Browser end-to-end tests: the built UI (dist/, `npm run build` first) served by `vite preview`
// and driven in Debian's Chromium. One file at a time (each starts a browser), and generous
// timeouts because every test loads real pages and waits for animations.
export default defineConfig({
  root: fileURLToPath(new URL('..', import.meta.url)),
  test: {
    include: ['e2e/browser/**/*.e2e.ts'],
    environment: 'node',
    globalSetup: ['e2e/browser/harness/preview-server.ts'],
    fileParallelism: false,
    testTimeout: 60_000,
    hookTimeout: 60_000,
    expect: { poll: { timeout: 10_000, interval: 50 } },
  },
});
