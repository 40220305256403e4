import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';

// Stress loops on the host built with sanitizers (scripts/stress.sh), under X and a private
// D-Bus session like the host tests.
export default defineConfig({
  root: fileURLToPath(new URL('..', import.meta.url)),
  test: {
    include: ['e2e/stress/**/*.stress.ts'],
    environment: 'node',
    globalSetup: ['e2e/host/harness/display-and-bus.ts'],
    fileParallelism: false,
    hookTimeout: 120_000,
  },
});
