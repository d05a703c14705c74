// The page API object, window.__KEEL__: modules wrapping the shell's command
// groups. The dialog and opener scripts add their members to it.
//
// Each module is made the first time a page reads it: installing the object
// costs next to nothing, and a page that never uses a module (most use one
// or two) does not hold it in memory. The members are read-only: getters
// without setters that nobody can redefine.
import { defineHidden } from '../shared/hidden';

// Resolved by the bundler, which wraps each module so that its code runs on
// the first require.
declare const require: (path: string) => object;

const modules: Record<string, () => object> = {
    app: () => require('./app'),
    core: () => require('./core'),
    dpi: () => require('./dpi'),
    event: () => require('./event'),
    image: () => require('./image'),
    menu: () => require('./menu'),
    mocks: () => require('./mocks'),
    path: () => require('./path'),
    tray: () => require('./tray'),
    webview: () => require('./webview'),
    webviewWindow: () => require('./webview-window'),
    window: () => require('./window'),
};

if (!('__KEEL__' in window)) {
    const api = {};
    for (const [name, load] of Object.entries(modules)) {
        let module: object | undefined;
        Object.defineProperty(api, name, {
            get: () => (module ??= load()),
            enumerable: true,
            configurable: false,
        });
    }
    defineHidden(window, '__KEEL__', api);
}
