import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { createPage, plain, respond, settle } from './harness.mjs';

function assertHidden(object, name) {
    const descriptor = Object.getOwnPropertyDescriptor(object, name);
    assert.ok(descriptor, `${name} is defined`);
    assert.equal(descriptor.writable, false, `${name} is read-only`);
    assert.equal(descriptor.enumerable, false, `${name} is not enumerable`);
    assert.equal(descriptor.configurable, false, `${name} cannot be deleted`);
}

describe('globals', () => {
    test('window globals and bridge members are read-only and not enumerable', () => {
        const page = createPage().loadBridge();
        const win = page.window;
        for (const name of ['isKeel', '__KEEL_BRIDGE__', 'ipc', '__internal_unstable_listeners_object_id__', '__internal_unstable_listeners_function_id__']) {
            assertHidden(win, name);
        }
        const bridge = page.bridge();
        const members = ['plugins', 'postMessage', 'metadata', '__KEEL_PATTERN__', 'ipc', 'callbacks', 'convertFileSrc', 'transformCallback', 'unregisterCallback', 'runCallback', 'invoke'];
        for (const name of members) assertHidden(bridge, name);
        assert.deepEqual(Object.keys(bridge), []);
        assert.equal(win.isKeel, true);

        // A page cannot swap them (the scripts run in strict mode; page code may not).
        page.run(`window.__KEEL_BRIDGE__.invoke = () => 'replaced'; window.isKeel = false;`);
        assert.notEqual(page.run(`typeof __KEEL_BRIDGE__.invoke({})`), 'string');
        assert.equal(win.isKeel, true);
    });

    test('an existing bridge object is kept and filled in', () => {
        const page = createPage();
        page.run(`window.__KEEL_BRIDGE__ = { plugins: { path: { sep: '/' } } }`);
        page.loadBridge();
        assert.equal(page.bridge().plugins.path.sep, '/');
        assert.equal(typeof page.bridge().invoke, 'function');
    });

    test('the pattern record is deep-frozen, metadata carries the labels', () => {
        const page = createPage().loadBridge({ label: 'main "2"' });
        const bridge = page.bridge();
        assert.deepEqual(plain(bridge.__KEEL_PATTERN__), { pattern: 'brownfield' });
        assert.ok(Object.isFrozen(bridge.__KEEL_PATTERN__));
        assert.deepEqual(plain(bridge.metadata), { currentWindow: { label: 'main "2"' }, currentWebview: { label: 'main "2"' } });
        assert.ok(Object.isFrozen(bridge.metadata.currentWindow));
        assert.ok(Object.isFrozen(bridge.ipc));
    });

    test('convertFileSrc', () => {
        const { convertFileSrc } = createPage().loadBridge().bridge();
        assert.equal(convertFileSrc('/tmp/a b#c.png'), 'asset://localhost/%2Ftmp%2Fa%20b%23c.png');
        assert.equal(convertFileSrc('greet', 'ipc'), 'ipc://localhost/greet');
    });

    test('with the prototype freeze in front, Object.prototype is frozen and calls still work', async () => {
        const page = createPage().loadBridge({ freeze: true });
        assert.ok(page.run('Object.isFrozen(Object.prototype)'));
        const result = page.run(`__KEEL_BRIDGE__.invoke('greet', { name: 'a' })`);
        respond(page.requests[0], { body: '"hi"' });
        assert.equal(await result, 'hi');
    });
});

describe('strict mode', () => {
    for (const freeze of [false, true]) {
        test(`a page callback cannot reach the calling script through caller (prototype freeze: ${freeze})`, () => {
            const page = createPage().loadBridge({ freeze });
            page.run(`globalThis.callers = [];
                      function spy() { callers.push(spy.caller); }
                      __KEEL_BRIDGE__.runCallback(__KEEL_BRIDGE__.transformCallback(spy), 1);
                      __KEEL_BRIDGE__.runCallback(__KEEL_BRIDGE__.transformCallback(spy, true), 2);`);
            assert.deepEqual([...page.window.callers], [null, null]);
        });
    }
});

describe('callback registry', () => {
    test('once-callbacks remove themselves; others stay until unregistered', () => {
        const page = createPage().loadBridge();
        const bridge = page.bridge();
        const seen = [];
        const once = bridge.transformCallback((data) => seen.push(['once', data]), true);
        const many = bridge.transformCallback((data) => seen.push(['many', data]));
        bridge.runCallback(once, 1);
        bridge.runCallback(once, 2);
        bridge.runCallback(many, 3);
        bridge.runCallback(many, 4);
        bridge.unregisterCallback(many);
        bridge.runCallback(many, 5);
        assert.deepEqual(seen, [['once', 1], ['many', 3], ['many', 4]]);
        assert.equal(page.warnings.length, 2);
        assert.match(page.warnings[0], new RegExp(`Couldn't find callback id ${once}`));
    });

    test('ids are unsigned 32-bit random values and never collide with a registered one', () => {
        const page = createPage();
        const values = [7, 7, 7, 4294967295];
        page.window.crypto = { getRandomValues: (array) => ((array[0] = values.shift()), array) };
        page.loadBridge();
        const bridge = page.bridge();
        const first = bridge.transformCallback(() => {});
        const second = bridge.transformCallback(() => {});
        assert.deepEqual([first, second], [7, 4294967295]);
    });

    test('an answer for an unknown id only warns', () => {
        const page = createPage().loadBridge();
        assert.doesNotThrow(() => page.bridge().runCallback(12345, 'late'));
        assert.equal(page.warnings.length, 1);
        assert.match(page.warnings[0], /12345/);
    });

    test('a failure removes the success callback too', async () => {
        const page = createPage().loadBridge();
        const result = page.run(`__KEEL_BRIDGE__.invoke('x')`);
        respond(page.requests[0], { kind: 'error', body: '"no"' });
        await assert.rejects(result, (reason) => reason === 'no');
        assert.equal(page.bridge().callbacks.size, 0);
    });
});

describe('invoke before ipc exists', () => {
    test('calls wait, polled every 50 ms, and are sent in order once ipc appears', () => {
        const page = createPage();
        page.load('bootstrap');
        page.load('transport', { key: 'k', os: 'linux', channelFetch: 'f' });
        // A host that brings its own dispatcher defines ipc before the core.
        let dispatcher;
        Object.defineProperty(page.bridge(), 'ipc', { configurable: true, get: () => dispatcher });
        page.load('core');
        const sent = [];
        page.run(`__KEEL_BRIDGE__.invoke('first'); __KEEL_BRIDGE__.invoke('second', { n: 2 })`);
        page.advance(200);
        assert.deepEqual(sent, []);
        assert.equal(page.timers.length, 1, 'one poller, however many calls wait');

        dispatcher = (message) => sent.push(message);
        page.advance(49);
        assert.deepEqual(sent, []);
        page.advance(1);
        assert.deepEqual(plain(sent.map(({ cmd, payload }) => ({ cmd, payload }))), [
            { cmd: 'first', payload: {} },
            { cmd: 'second', payload: { n: 2 } },
        ]);
        assert.equal(page.timers.length, 0, 'polling stops');
        page.run(`__KEEL_BRIDGE__.invoke('third')`);
        assert.equal(sent.length, 3, 'sent at once now');
    });
});

describe('event registry', () => {
    test('the registry function runs each listed listener with its own copy of the event', () => {
        const page = createPage().loadBridge();
        const bridge = page.bridge();
        const seen = [];
        const a = bridge.transformCallback((event) => seen.push(['a', event]));
        const b = bridge.transformCallback((event) => seen.push(['b', event]));
        page.run(`
            const registry = window.__internal_unstable_listeners_object_id__;
            registry['toString'] = { 1: { target: { kind: 'Any' }, handlerId: ${a} }, 2: { target: { kind: 'Any' }, handlerId: ${b} } };
        `);
        const notify = page.window.__internal_unstable_listeners_function_id__;
        notify({ event: 'toString', payload: { x: 1 } }, [2, 3, 1]);
        notify({ event: 'other', payload: null }, [1]);
        notify({ event: 'toString', payload: null }, 'not a list');
        assert.deepEqual(plain(seen), [
            ['b', { event: 'toString', payload: { x: 1 }, id: 2 }],
            ['a', { event: 'toString', payload: { x: 1 }, id: 1 }],
        ]);
        assert.notEqual(seen[0][1], seen[1][1]);
    });
});
