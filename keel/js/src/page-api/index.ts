// The page API object, window.__KEEL__: modules wrapping the shell's command
// groups. The dialog and opener scripts add their members to it.
import { defineHidden } from '../shared/hidden';
import * as app from './app';
import * as core from './core';
import * as dpi from './dpi';
import * as event from './event';
import * as image from './image';
import * as menu from './menu';
import * as mocks from './mocks';
import * as path from './path';
import * as tray from './tray';
import * as webview from './webview';
import * as webviewWindow from './webview-window';
import * as windowModule from './window';

if (!('__KEEL__' in window)) {
    const modules = { app, core, dpi, event, image, menu, mocks, path, tray, webview, webviewWindow, window: windowModule };
    const api = {};
    for (const [name, module] of Object.entries(modules)) {
        Object.defineProperty(api, name, { value: module, enumerable: true, writable: false, configurable: false });
    }
    defineHidden(window, '__KEEL__', api);
}
