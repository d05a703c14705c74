import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { createPage, decodeRequest, plain, settle } from './harness.mjs';

// A page with every script, whose shell answers through `routes`:
// { 'plugin:x|y': (args) => answer }; an unknown command fails like dispatch.
function shellPage(routes = {}, { freeze = false } = {}) {
    const page = createPage().loadBridge({ label: 'main', freeze });
    for (const name of ['page-api', 'dialog-api', 'opener-api', 'link-handler', 'zoom']) page.load(name);
    page.calls = [];
    page.router = (cmd, args) => {
        page.calls.push(plain([cmd, args]));
        const route = routes[cmd];
        if (!route) throw new Error(`Command ${cmd} not found`);
        return route(args);
    };
    page.api = page.window.__KEEL__;
    return page;
}

// What the native event group does on listen and emit.
function nativeListen(page, { event, handler }, eventId) {
    page.run(`(window.__internal_unstable_listeners_object_id__[${JSON.stringify(event)}] ??= {})[${eventId}] = { target: null, handlerId: ${handler} }`);
}
const nativeEmit = (page, event, payload, ids) =>
    page.window.__internal_unstable_listeners_function_id__({ event, payload }, ids);

describe('page API object', () => {
    test('window.__KEEL__ is read-only and hidden; its modules are listed and fixed', () => {
        const page = shellPage();
        const descriptor = Object.getOwnPropertyDescriptor(page.window, '__KEEL__');
        assert.deepEqual([descriptor.writable, descriptor.enumerable, descriptor.configurable], [false, false, false]);
        assert.deepEqual(Object.keys(page.api).sort(), [
            'app', 'core', 'dpi', 'event', 'image', 'menu', 'mocks', 'path', 'tray', 'webview', 'webviewWindow', 'window',
        ]);
        page.run(`__KEEL__.core = null`);
        assert.equal(typeof page.api.core.invoke, 'function');
        assert.equal(page.api.core.isKeel(), true);
        // Made on first read, then the same object every time, and fixed.
        assert.equal(page.api.window, page.api.window);
        assert.throws(() => page.run(`Object.defineProperty(__KEEL__, 'app', { value: 1 })`), { name: 'TypeError' });
        assert.throws(() => page.run(`'use strict'; __KEEL__.app = 1`), { name: 'TypeError' });
        assert.equal(typeof page.api.app.getName, 'function');
    });

    test('every script loads and works with Object.prototype frozen in front', async () => {
        const page = shellPage({ 'plugin:app|name': () => 'MarlTide', 'plugin:menu|new': () => [1, 'm'] }, { freeze: true });
        assert.equal(await page.run(`__KEEL__.app.getName()`), 'MarlTide');
        await page.run(`__KEEL__.menu.Menu.new({ items: [{ text: 'a' }] })`);
        assert.equal(page.calls.length, 2);
    });
});

describe('channels', () => {
    test('messages are passed on in index order, early ones held back, until the end message', async () => {
        const page = shellPage({ 'plugin:stream|start': () => null });
        page.run(`globalThis.got = []; globalThis.ch = new __KEEL__.core.Channel((m) => got.push(m));
                  __KEEL__.core.invoke('plugin:stream|start', { onEvent: ch })`);
        await settle();
        const id = page.window.ch.id;
        assert.deepEqual(page.calls, [['plugin:stream|start', { onEvent: `__CHANNEL__:${id}` }]]);

        const deliver = (raw) => page.bridge().runCallback(id, raw);
        deliver({ message: 'c', index: 2 });
        deliver({ end: true, index: 4 });
        deliver({ message: 'a', index: 0 });
        assert.deepEqual(plain(page.window.got), ['a']);
        deliver({ message: 'a again', index: 0 });
        deliver({ message: 'b', index: 1 });
        assert.deepEqual(plain(page.window.got), ['a', 'b', 'c']);
        assert.ok(page.bridge().callbacks.has(id), 'still waiting for index 3');
        deliver({ message: 'late past the end', index: 5 });
        deliver({ message: 'd', index: 3 });
        assert.deepEqual(plain(page.window.got), ['a', 'b', 'c', 'd']);
        assert.equal(page.bridge().callbacks.has(id), false, 'dropped after the end');
    });

    test('malformed deliveries are ignored', () => {
        const page = shellPage();
        page.run(`globalThis.got = []; globalThis.ch = new __KEEL__.core.Channel((m) => got.push(m))`);
        const id = page.window.ch.id;
        for (const raw of [null, 'x', {}, { message: 1 }, { message: 1, index: -1 }, { message: 1, index: '0' }, { message: 1, index: 0.5 }]) {
            page.bridge().runCallback(id, raw);
        }
        assert.deepEqual(plain(page.window.got), []);
        page.bridge().runCallback(id, { end: true, index: 0 });
        assert.equal(page.bridge().callbacks.has(id), false);
    });
});

describe('events', () => {
    test('listen registers a handler, hears emitted events, and unlisten lets go of it', async () => {
        const page = shellPage({ 'plugin:event|listen': () => 9, 'plugin:event|unlisten': () => null });
        page.run(`globalThis.heard = []; globalThis.stop = null;
                  __KEEL__.event.listen('keel://drag-drop', (e) => heard.push(e), { target: 'main' }).then((s) => { stop = s; })`);
        await settle();
        const [[, args]] = page.calls;
        assert.deepEqual({ ...args, handler: typeof args.handler }, { event: 'keel://drag-drop', target: { kind: 'AnyLabel', label: 'main' }, handler: 'number' });
        nativeListen(page, args, 9);
        nativeEmit(page, 'keel://drag-drop', { paths: ['/a'] }, [9]);
        assert.deepEqual(plain(page.window.heard), [{ event: 'keel://drag-drop', payload: { paths: ['/a'] }, id: 9 }]);

        await page.run(`stop()`);
        assert.deepEqual(page.calls[1], ['plugin:event|unlisten', { event: 'keel://drag-drop', eventId: 9 }]);
        assert.equal(page.bridge().callbacks.has(args.handler), false);
    });

    test('a refused listen rejects and leaves no handler behind', async () => {
        const page = shellPage();
        await assert.rejects(page.run(`__KEEL__.event.listen('x', () => {})`), (e) => e === 'Command plugin:event|listen not found');
        assert.equal(page.bridge().callbacks.size, 0);
    });

    test('once runs its handler for the first event only, then unlistens', async () => {
        const page = shellPage({ 'plugin:event|listen': () => 4, 'plugin:event|unlisten': () => null });
        page.run(`globalThis.heard = []; __KEEL__.event.once('ping', (e) => heard.push(e.payload))`);
        await settle();
        nativeListen(page, page.calls[0][1], 4);
        nativeEmit(page, 'ping', 1, [4]);
        nativeEmit(page, 'ping', 2, [4]);
        await settle();
        assert.deepEqual(plain(page.window.heard), [1]);
        assert.deepEqual(page.calls.map(([cmd]) => cmd), ['plugin:event|listen', 'plugin:event|unlisten']);
    });
});

describe('windows and web views', () => {
    test('the current window: queries convert answers, setters send tagged units', async () => {
        const page = shellPage({
            'plugin:window|inner_size': () => ({ width: 1280, height: 800 }),
            'plugin:window|set_size': () => null,
            'plugin:window|set_title': () => null,
        });
        const size = await page.run(`globalThis.w = __KEEL__.window.getCurrentWindow(); w.innerSize()`);
        assert.ok(size instanceof page.api.dpi.PhysicalSize);
        assert.deepEqual([size.width, size.height, size.toLogical(2).width], [1280, 800, 640]);
        await page.run(`w.setSize(new __KEEL__.dpi.LogicalSize(900, 600)).then(() => w.setTitle('T'))`);
        assert.deepEqual(page.calls.slice(1), [
            ['plugin:window|set_size', { label: 'main', value: { Logical: { width: 900, height: 600 } } }],
            ['plugin:window|set_title', { label: 'main', value: 'T' }],
        ]);
    });

    for (const prevent of [false, true]) {
        test(`a close request ${prevent ? 'prevented by the handler keeps' : 'destroys'} the window`, async () => {
            const page = shellPage({ 'plugin:event|listen': () => 1, 'plugin:window|destroy': () => null });
            page.run(`__KEEL__.window.getCurrentWindow().onCloseRequested((e) => { ${prevent ? 'e.preventDefault();' : ''} })`);
            await settle();
            const [, listenArgs] = page.calls[0];
            assert.deepEqual(listenArgs.target, { kind: 'Window', label: 'main' });
            nativeListen(page, listenArgs, 1);
            nativeEmit(page, 'keel://close-requested', null, [1]);
            await settle();
            assert.deepEqual(page.calls.slice(1), prevent ? [] : [['plugin:window|destroy', { label: 'main' }]]);
        });
    }

    test('a webview window has the window methods and the web view ones', async () => {
        const page = shellPage({ 'plugin:window|set_title': () => null, 'plugin:webview|set_webview_zoom': () => null, 'plugin:event|listen': () => 1 });
        await page.run(`globalThis.ww = __KEEL__.webviewWindow.getCurrentWebviewWindow();
                        Promise.all([ww.setTitle('x'), ww.setZoom(1.5), ww.listen('e', () => {})])`);
        assert.deepEqual(page.calls.slice(0, 2), [
            ['plugin:window|set_title', { label: 'main', value: 'x' }],
            ['plugin:webview|set_webview_zoom', { label: 'main', value: 1.5 }],
        ]);
        assert.deepEqual(page.calls[2][1].target, { kind: 'WebviewWindow', label: 'main' });
    });
});

describe('menus and resources', () => {
    test('items travel as [rid, kind]; a click reaches the item action through its channel', async () => {
        let next = 10;
        const page = shellPage({ 'plugin:menu|new': (args) => [next++, `id${next}`], 'plugin:resources|close': () => null });
        await page.run(`globalThis.clicked = [];
            __KEEL__.menu.MenuItem.new({ text: 'Quit', action: (id) => clicked.push(id) })
              .then((item) => __KEEL__.menu.Menu.new({ items: [item, { text: 'plain' }] }))
              .then((menu) => menu.close())`);
        const [[, item], [, menu], close] = page.calls;
        assert.equal(item.kind, 'MenuItem');
        assert.match(item.handler, /^__CHANNEL__:\d+$/);
        assert.deepEqual(menu.options.items, [[10, 'MenuItem'], { text: 'plain' }]);
        assert.deepEqual(close, ['plugin:resources|close', { rid: 11 }]);
        page.bridge().runCallback(Number(item.handler.split(':')[1]), { message: 'id11', index: 0 });
        assert.deepEqual(plain(page.window.clicked), ['id11']);
    });
});

describe('dialog, opener and mocks', () => {
    test('dialog and opener calls go through the bridge and reject with the refusal text', async () => {
        const page = shellPage({ 'plugin:opener|reveal_item_in_dir': () => null });
        await assert.rejects(page.run(`__KEEL__.dialog.confirm('Delete?')`), (e) => e === 'Command plugin:dialog|message not found');
        await page.run(`__KEEL__.opener.revealItemInDir('/tmp')`);
        assert.deepEqual(page.requests.map((r) => decodeRequest(r).cmd), ['plugin:dialog|message', 'plugin:opener|reveal_item_in_dir']);
    });

    test('mockIPC answers every page API call without the shell until cleared', async () => {
        const page = shellPage({ 'plugin:app|name': () => 'MarlTide' });
        page.run(`globalThis.mocked = []; __KEEL__.mocks.mockIPC((cmd, args) => { mocked.push([cmd, args]); return cmd === 'plugin:dialog|message' ? 'Ok' : 'mock'; });
                  __KEEL__.mocks.mockWindows('other')`);
        assert.equal(await page.run(`__KEEL__.app.getName()`), 'mock');
        assert.equal(await page.run(`__KEEL__.dialog.confirm('Sure?')`), true);
        assert.equal(page.run(`__KEEL__.window.getCurrentWindow().label`), 'other');
        assert.equal(page.requests.length, 0);
        assert.deepEqual(plain(page.window.mocked).map(([cmd]) => cmd), ['plugin:app|name', 'plugin:dialog|message']);

        page.run(`__KEEL__.mocks.clearMocks()`);
        assert.equal(await page.run(`__KEEL__.app.getName()`), 'MarlTide');
        assert.equal(page.run(`__KEEL__.window.getCurrentWindow().label`), 'main');
    });
});
