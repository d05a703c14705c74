// Bundles each page script into one minified IIFE in dist/.
// Template scripts keep the token __KEEL_TEMPLATE_ARGS__ as the argument of
// their outer call; the native side replaces it with a JSON object literal.
import { build } from 'esbuild';
import { mkdir, writeFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = dirname(fileURLToPath(import.meta.url));
const TOKEN = '__KEEL_TEMPLATE_ARGS__';

const scripts = [
    { out: 'bootstrap.js', entry: 'src/bootstrap.ts' },
    { out: 'transport.js', entry: 'src/transport.ts', template: true },
    { out: 'metadata.js', entry: 'src/metadata.ts', template: true },
    { out: 'core.js', entry: 'src/core.ts' },
    { out: 'link-handler.js', entry: 'src/link-handler.ts' },
    { out: 'zoom.js', entry: 'src/zoom.ts' },
    { out: 'page-api.js', entry: 'src/page-api/index.ts' },
    { out: 'dialog-api.js', entry: 'src/dialog-api.ts' },
    { out: 'opener-api.js', entry: 'src/opener-api.ts' },
];

function checkTemplate(name, code, template) {
    const count = code.split(TOKEN).length - 1;
    if (!template) {
        if (count !== 0) throw new Error(`${name}: unexpected ${TOKEN}`);
        return;
    }
    // Exactly once, and only as the argument of the outer call.
    if (count !== 1 || !code.includes(`)(${TOKEN})`)) {
        throw new Error(`${name}: ${TOKEN} must appear once, as the outer call's argument`);
    }
}

await mkdir(join(root, 'dist'), { recursive: true });
for (const script of scripts) {
    const result = await build({
        entryPoints: [join(root, script.entry)],
        bundle: true,
        format: 'iife',
        minify: true,
        target: 'es2022',
        charset: 'ascii',
        legalComments: 'none',
        write: false,
        logLevel: 'warning',
    });
    const code = result.outputFiles[0].text;
    // Strict mode (from tsconfig's strict): a page function called from these
    // scripts cannot walk up to them through `caller`.
    if (!code.startsWith('"use strict";')) throw new Error(`${script.out}: not in strict mode`);
    checkTemplate(script.out, code, script.template === true);
    await writeFile(join(root, 'dist', script.out), code);
}
