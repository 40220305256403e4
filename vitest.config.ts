import { defineConfig, mergeConfig } from 'vitest/config';
import viteConfig from './vite.config.ts';

// Unit tests of the UI layer and of the host's page scripts: jsdom, fake timers where a test asks
// for them.
export default mergeConfig(
  viteConfig,
  defineConfig({
    root: '.',
    test: {
      // The UI's tests and those of the scripts the host puts into our pages.
      include: ['ui/**/*.test.{ts,tsx}', 'host/src/page_scripts/*.test.ts'],
      environment: 'jsdom',
      globals: true,
      setupFiles: ['ui/test/setup.ts'],
      // A limit for a test that hangs, not a measure of speed: a whole app rendered on a busy
      // machine can take longer than Vitest's 5 s, and its waits may take up to 10 s each.
      testTimeout: 30_000,
    },
  }),
);
