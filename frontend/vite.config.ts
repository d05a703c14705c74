import { defineConfig } from "vite";

export default defineConfig({
  // The window loads this address in development.
  server: {
    port: 1420,
    strictPort: true,
  },
  build: {
    // The logos become data URLs inside the page, so the production output
    // is exactly one page, one script and one style sheet.
    assetsInlineLimit: () => true,
  },
});
