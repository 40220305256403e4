// Checks of the UI sources, the end-to-end tests, the build configs and the host's page scripts.
// Type errors are the compiler's job (`tsc` in the build); this catches what it can't see: hooks
// used against their rules, import cycles, and imports against the direction of the layers.
import js from '@eslint/js';
import { createNodeResolver, importX } from 'eslint-plugin-import-x';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import tseslint from 'typescript-eslint';
import { defineConfig } from 'eslint/config';

/**
 * The folders of ui/, lowest first. A folder imports only from folders in earlier layers (and
 * from itself), so a building block never depends on a feature, a feature never on the shell,
 * and two features of one layer never on each other. A new feature folder takes its place here.
 */
const LAYERS = [
  ['bridge', 'components'],
  ['storage', 'theme'],
  ['settings'],
  ['notifications', 'tray', 'updates'],
  ['onboarding', 'timer', 'settingsPage', 'history'],
  ['shell'],
];

/** Zones for import-x/no-restricted-paths: each folder against every folder not below it. */
function layerZones() {
  return LAYERS.flatMap((layer, index) => {
    const above = LAYERS.slice(index).flat();
    return layer
      .map((folder) => ({
        target: `./ui/${folder}`,
        from: above.filter((other) => other !== folder).map((other) => `./ui/${other}`),
        message: `ui/${folder} sits below these folders; move the shared part down a layer instead.`,
      }))
      .filter((zone) => zone.from.length > 0);
  });
}

/** The test doubles and render helpers are for tests only: the shipped bundle never contains them. */
const testHelpersZone = {
  target: './ui',
  from: './ui/test',
  message: 'ui/test holds test doubles; only tests may import them.',
};

const TEST_FILES = ['ui/**/*.test.{ts,tsx}', 'ui/test/**'];

export default defineConfig(
  { ignores: ['dist/', 'build/', 'artifacts/', 'node_modules/'] },
  js.configs.recommended,
  tseslint.configs.recommended,
  {
    files: ['**/*.{ts,tsx}'],
    plugins: { 'import-x': importX },
    settings: {
      // The cycle check reads the imported modules too, so it must know how to parse TypeScript.
      'import-x/extensions': ['.ts', '.tsx', '.js', '.mjs'],
      'import-x/parsers': { '@typescript-eslint/parser': ['.ts', '.tsx'] },
      'import-x/resolver-next': [createNodeResolver({ extensions: ['.ts', '.tsx', '.js', '.mjs', '.json'] })],
    },
    rules: {
      'import-x/no-cycle': 'error',
      'import-x/no-self-import': 'error',
      'import-x/no-duplicates': 'error',
      // An argument or binding named with a leading underscore is unused on purpose.
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_', varsIgnorePattern: '^_' }],
    },
  },
  {
    files: ['ui/**/*.{ts,tsx}'],
    ...reactHooks.configs.flat.recommended,
    languageOptions: { globals: globals.browser },
  },
  {
    files: ['ui/**/*.{ts,tsx}'],
    ignores: TEST_FILES,
    rules: { 'import-x/no-restricted-paths': ['error', { zones: [...layerZones(), testHelpersZone] }] },
  },
  {
    files: TEST_FILES,
    rules: { 'import-x/no-restricted-paths': ['error', { zones: layerZones() }] },
  },
  {
    files: ['e2e/**/*.ts', '*.config.{ts,js}', '**/*.mjs'],
    languageOptions: { globals: globals.node },
  },
  {
    files: ['assets/public/notification-worker.js'],
    languageOptions: { globals: globals.serviceworker },
  },
  {
    // Run in our pages before their own scripts, as plain scripts of the browser.
    files: ['host/src/page_scripts/**/*.js'],
    languageOptions: { sourceType: 'script', globals: globals.browser },
  },
);
