import { fileURLToPath } from 'node:url';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import { defineConfig } from 'vite';

const here = (path: string) => fileURLToPath(new URL(path, import.meta.url));

export default defineConfig({
  root: here('./assets'),
  publicDir: here('./assets/public'),
  plugins: [react(), tailwindcss()],
  // The page skeleton lives in assets/ and names its script as /ui/…; the sources stay in ui/.
  resolve: { alias: [{ find: /^\/ui\//, replacement: `${here('./ui')}/` }] },
  // The host's development build loads the UI from this fixed port.
  server: { port: 1420, strictPort: true, fs: { allow: [here('.')] } },
  build: { outDir: here('./dist'), emptyOutDir: true },
});
