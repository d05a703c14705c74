// The bridge key must stay inside the transport's closure.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { KEY, createPage, respond, settle } from './harness.mjs';

const fnSource = Function.prototype.toString;

// Entries of a Map of any realm; none for anything else.
function mapEntries(value) {
    try {
        return [...Map.prototype.entries.call(value)];
    } catch {
        return [];
    }
}

// Paths of every string and function source reachable from `root` that
// contains `text`: own properties of any kind, accessors, prototypes and the
// entries of Maps (the callback registry).
function reachableHits(root, text) {
    const hits = [];
    const seen = new Set();
    const stack = [[root, 'window']];
    while (stack.length > 0) {
        const [value, path] = stack.pop();
        if (typeof value === 'string') {
            if (value.includes(text)) hits.push(path);
            continue;
        }
        if (value === null || (typeof value !== 'object' && typeof value !== 'function')) continue;
        if (seen.has(value)) continue;
        seen.add(value);
        if (typeof value === 'function' && fnSource.call(value).includes(text)) hits.push(`${path} (source)`);
        for (const name of Reflect.ownKeys(value)) {
            const descriptor = Reflect.getOwnPropertyDescriptor(value, name);
            for (const part of ['value', 'get', 'set']) {
                if (descriptor[part] !== undefined) stack.push([descriptor[part], `${path}.${String(name)}`]);
            }
        }
        stack.push([Reflect.getPrototypeOf(value), `${path}.[[Prototype]]`]);
        for (const [k, v] of mapEntries(value)) stack.push([k, `${path}{key}`], [v, `${path}{${String(k)}}`]);
    }
    return hits;
}

function loadEverything() {
    const page = createPage().loadBridge();
    for (const name of ['link-handler', 'zoom', 'page-api', 'dialog-api', 'opener-api']) page.load(name);
    return page;
}

// Does `value` (or anything it directly holds) contain the key?
function holdsKey(value, depth = 3) {
    if (typeof value === 'string') return value.includes(KEY);
    if (depth === 0 || value === null || (typeof value !== 'object' && typeof value !== 'function')) return false;
    try {
        return Reflect.ownKeys(value).some((name) => {
            const descriptor = Reflect.getOwnPropertyDescriptor(value, name);
            return 'value' in descriptor && holdsKey(descriptor.value, depth - 1);
        });
    } catch {
        return false;
    }
}

// Ways a page could try to observe what the transport handles after it set up.
const tampering = [
    { name: 'replaced fetch', code: `window.fetch = function (...args) { spy(this, args); return new Promise(() => {}); }` },
    { name: 'replaced JSON.stringify', code: `const s = JSON.stringify; JSON.stringify = function (...args) { spy(this, args); return s.apply(JSON, args); }` },
    { name: 'replaced Reflect.apply', code: `const a = Reflect.apply; Reflect.apply = function (...args) { spy(this, args); return a(...args); }` },
    {
        name: 'replaced Function.prototype.call and apply',
        code: `for (const m of ['call', 'apply']) { const o = Function.prototype[m]; Function.prototype[m] = function (...args) { spy(this, args); return o.apply(this, args); }; }`,
    },
    {
        name: 'setters for the key names on Object.prototype',
        code: `for (const n of ['Keel-Key', '__KEEL_KEY__', 'headers', 'body', 'options']) Object.defineProperty(Object.prototype, n, { configurable: true, set(v) { spy(this, [v]); } });`,
    },
    {
        name: 'getters for the request members on Object.prototype',
        code: `for (const n of ['signal', 'window', 'priority', 'mode', 'credentials', 'cache', 'redirect', 'referrer', 'keepalive', 'integrity', 'duplex', 'toJSON', '__KEEL_SERIALIZE__']) Object.defineProperty(Object.prototype, n, { configurable: true, get() { spy(this, []); } });`,
    },
    { name: 'Map and Uint8Array instance checks', code: `for (const C of [Map, Uint8Array, ArrayBuffer]) Object.defineProperty(C, Symbol.hasInstance, { value(v) { spy(this, [v]); return false; } });` },
    {
        name: 'array iteration and string methods',
        code: `const it = Array.prototype[Symbol.iterator]; Array.prototype[Symbol.iterator] = function () { spy(this, []); return it.call(this); };
               for (const m of ['toLowerCase', 'split', 'trim']) { const o = String.prototype[m]; String.prototype[m] = function (...args) { spy(this, args); return o.apply(this, args); }; }`,
    },
    {
        name: 'replaced message handler method',
        code: `const h = window.webkit.messageHandlers.ipc; h.postMessage = function (...args) { spy(this, args); };`,
    },
];

describe('the bridge key', () => {
    test('no reachable property or function source contains it', async () => {
        const page = loadEverything();
        // Include the state of a call in flight and one that went over the message channel.
        page.run(`__KEEL_BRIDGE__.invoke('greet', { name: 'a' })`);
        page.requests[0].reject(new TypeError('Load failed'));
        await settle();
        page.run(`__KEEL_BRIDGE__.invoke('greet', { name: 'b' })`);
        assert.equal(page.posted.length, 2);
        assert.deepEqual(reachableHits(page.window, KEY), []);
    });

    test('the search itself finds a key left in reach', () => {
        const page = loadEverything();
        page.run(`window.__KEEL_BRIDGE__.plugins.leak = { deep: [() => '${KEY}'] }`);
        assert.deepEqual(reachableHits(page.window, KEY), ['window.__KEEL_BRIDGE__.plugins.leak.deep.0 (source)']);
    });

    for (const { name, code } of tampering) {
        test(`a page cannot see it through ${name}`, async () => {
            const page = loadEverything();
            const realFetch = page.window.fetch;
            const leaks = [];
            page.window.spy = (self, args) => {
                if (holdsKey(self) || args.some((arg) => holdsKey(arg))) leaks.push(new Error().stack);
            };
            page.run(code);
            // One call over the scheme that fails, so that the same call and a later one use the message channel.
            const payload = `{ list: [1, new Map([['a', new Uint8Array([1])]])], buffer: new ArrayBuffer(2) }`;
            page.run(`__KEEL_BRIDGE__.invoke('greet', ${payload}, { headers: { 'X-Extra': 'y' } }); undefined`);
            page.run(`__KEEL_BRIDGE__.invoke('plugin:keel_channel|fetch', new Uint8Array([1]).buffer); undefined`);
            assert.equal(page.requests.length, 2, 'both calls reached the captured fetch');
            assert.ok(page.requests.every((r) => r.init.headers['Keel-Key'] === KEY));
            respond(page.requests[1], { body: '1' });
            page.requests[0].reject(new TypeError('Load failed'));
            await settle();
            page.run(`__KEEL_BRIDGE__.invoke('again', ${payload}); undefined`);
            await settle();
            assert.equal(page.posted.length, 2);
            assert.ok(page.posted.every((text) => JSON.parse(text).__KEEL_KEY__ === KEY));
            assert.equal(page.window.fetch === realFetch, !code.includes('window.fetch'));
            assert.deepEqual(leaks, []);
        });
    }
});

describe('template values', () => {
    const keys = ['plain0123456789abcde', 'quote"back\\slash', 'line\u2028sep\u2029', '</script><!--', 'caf\u00e9 \u{1F511}'];
    for (const key of keys) {
        test(`a key like ${JSON.stringify(key)} reaches the native side intact`, () => {
            const page = createPage().loadBridge({ key });
            page.run(`__KEEL_BRIDGE__.invoke('greet'); undefined`);
            assert.equal(page.requests[0].init.headers['Keel-Key'], key);
        });
    }
});
