import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { CHANNEL_FETCH, KEY, createPage, decodeRequest, plain, respond, settle } from './harness.mjs';

// Starts a call from inside the page and reports how its promise settles.
function call(page, code) {
    const outcome = { state: 'pending' };
    page.run(code).then(
        (value) => Object.assign(outcome, { state: 'resolved', value }),
        (reason) => Object.assign(outcome, { state: 'rejected', reason }),
    );
    return outcome;
}

describe('custom scheme', () => {
    test('a call is a POST to ipc://localhost/<command> carrying the ids and the key', async () => {
        const page = createPage().loadBridge();
        const outcome = call(page, `__KEEL_BRIDGE__.invoke('plugin:opener|open_url', { url: 'https://a.example/' })`);
        assert.equal(page.requests.length, 1);
        const [request] = page.requests;
        assert.equal(request.url, 'ipc://localhost/plugin%3Aopener%7Copen_url');
        assert.equal(request.init.method, 'POST');
        const { body, headers } = decodeRequest(request);
        assert.deepEqual(body, { url: 'https://a.example/' });
        assert.equal(headers['Content-Type'], 'application/json');
        assert.equal(headers['Keel-Key'], KEY);
        const callbacks = page.bridge().callbacks;
        assert.ok(callbacks.has(Number(headers['Keel-Callback'])));
        assert.ok(callbacks.has(Number(headers['Keel-Error'])));

        respond(request, { body: '"opened"' });
        await settle();
        assert.deepEqual(outcome, { state: 'resolved', value: 'opened' });
        assert.equal(callbacks.size, 0, 'success removes both callbacks');
    });

    test('the payload defaults to an empty object', () => {
        const page = createPage().loadBridge();
        call(page, `__KEEL_BRIDGE__.invoke('greet')`);
        assert.deepEqual(plain(decodeRequest(page.requests[0]).body), {});
    });

    const replies = [
        { name: 'ok JSON resolves', kind: 'ok', type: 'application/json', body: '{"a":[1,2]}', state: 'resolved', value: { a: [1, 2] } },
        { name: 'error JSON rejects', kind: 'error', type: 'application/json', body: '"Command x not found"', state: 'rejected', value: 'Command x not found' },
        { name: 'text/plain is read as text', kind: 'error', type: 'text/plain', body: 'missing Origin header', state: 'rejected', value: 'missing Origin header' },
        { name: 'a type with parameters keeps its essence', kind: 'ok', type: 'text/plain; charset=utf-8', body: 'hi', state: 'resolved', value: 'hi' },
        { name: 'only the first of repeated types counts', kind: 'ok', type: 'application/json, application/json', body: '7', state: 'resolved', value: 7 },
        { name: 'a reply kind other than "ok" is a failure', kind: 'OK', type: 'application/json', body: '1', state: 'rejected', value: 1 },
    ];
    for (const reply of replies) {
        test(`reply: ${reply.name}`, async () => {
            const page = createPage().loadBridge();
            const outcome = call(page, `__KEEL_BRIDGE__.invoke('greet', { name: 'a' })`);
            respond(page.requests[0], reply);
            await settle();
            assert.equal(outcome.state, reply.state);
            assert.deepEqual(plain(outcome.value ?? outcome.reason), reply.value);
        });
    }

    test('reply: any other type arrives as an ArrayBuffer of the body', async () => {
        const page = createPage().loadBridge();
        const outcome = call(page, `__KEEL_BRIDGE__.invoke('read')`);
        respond(page.requests[0], { type: 'application/octet-stream', body: new Uint8Array([0, 255, 7]) });
        await settle();
        assert.equal(outcome.state, 'resolved');
        assert.ok(outcome.value instanceof ArrayBuffer);
        assert.deepEqual([...new Uint8Array(outcome.value)], [0, 255, 7]);
    });

    test('extra headers pass through; same-named bridge headers cannot be overridden, whatever their case', () => {
        const page = createPage().loadBridge();
        call(
            page,
            `__KEEL_BRIDGE__.invoke('${CHANNEL_FETCH}', null, { headers: {
                'Keel-Channel-Id': 7, 'keel-key': 'forged', 'CONTENT-TYPE': 'text/plain', 'Keel-Callback': '1', 'keel-error': '2' } })`,
        );
        const { headers } = decodeRequest(page.requests[0]);
        assert.deepEqual(Object.keys(headers).sort(), ['Content-Type', 'Keel-Callback', 'Keel-Channel-Id', 'Keel-Error', 'Keel-Key']);
        assert.equal(headers['Keel-Channel-Id'], '7');
        assert.equal(headers['Keel-Key'], KEY);
        assert.equal(headers['Content-Type'], 'application/json');
        assert.notEqual(headers['Keel-Callback'], '1');
    });
});

describe('payload encoding', () => {
    const raw = [
        { name: 'ArrayBuffer', code: 'new Uint8Array([1, 2, 3]).buffer' },
        { name: 'typed-array view', code: 'new Uint16Array([1, 2])' },
        { name: 'DataView', code: 'new DataView(new ArrayBuffer(4))' },
        { name: 'array', code: '[1, 2, 3]' },
    ];
    for (const { name, code } of raw) {
        test(`${name}: the body unchanged, as application/octet-stream`, () => {
            const page = createPage().loadBridge();
            page.run(`globalThis.payload = ${code}`);
            call(page, `__KEEL_BRIDGE__.invoke('upload', payload)`);
            const request = page.requests[0];
            assert.equal(request.init.headers['Content-Type'], 'application/octet-stream');
            assert.equal(request.init.body, page.window.payload);
        });
    }

    test('JSON with the replacer: Map, Uint8Array, ArrayBuffer and the serialization hook', () => {
        const page = createPage().loadBridge();
        call(
            page,
            `__KEEL_BRIDGE__.invoke('store', {
                map: new Map([['a', 1], ['b', new Map([['c', new Uint8Array([9])]])]]),
                bytes: new Uint8Array([1, 2]),
                buffer: new Uint8Array([3, 4]).buffer,
                channel: { __KEEL_SERIALIZE__() { return '__CHANNEL__:42'; } },
                nested: [{ __KEEL_SERIALIZE__() { return { Logical: { width: 1 } }; } }],
                text: 'x',
            })`,
        );
        assert.deepEqual(decodeRequest(page.requests[0]).body, {
            map: { a: 1, b: { c: [9] } },
            bytes: [1, 2],
            buffer: [3, 4],
            channel: '__CHANNEL__:42',
            nested: [{ Logical: { width: 1 } }],
            text: 'x',
        });
    });

    test('an unencodable payload rejects the call and leaves no callbacks behind', async () => {
        const page = createPage().loadBridge();
        const outcome = call(page, `__KEEL_BRIDGE__.invoke('x', { big: 1n })`);
        await settle();
        assert.equal(outcome.state, 'rejected');
        assert.equal(page.requests.length, 0);
        assert.equal(page.bridge().callbacks.size, 0);
    });
});

describe('message channel fallback', () => {
    const failures = [
        { name: 'the request fails', fail: (request) => request.reject(new TypeError('Load failed')) },
        { name: 'the body is unreadable', fail: (request) => respond(request, { body: '{not json' }) },
    ];
    for (const { name, fail } of failures) {
        test(`when ${name}, this call and every later one go over the message channel`, async () => {
            const page = createPage().loadBridge();
            const first = call(page, `__KEEL_BRIDGE__.invoke('greet', { name: new Map([['n', 1]]) }, { headers: { 'X-A': 'b' } })`);
            fail(page.requests[0]);
            await settle();
            assert.equal(page.warnings.length, 1);
            assert.match(page.warnings[0], /switching to the message channel/);
            assert.equal(page.posted.length, 1);
            const message = JSON.parse(page.posted[0]);
            const headers = page.requests[0].init.headers;
            assert.deepEqual(message, {
                cmd: 'greet',
                callback: Number(headers['Keel-Callback']),
                error: Number(headers['Keel-Error']),
                options: { headers: { 'X-A': 'b' }, customProtocolIpcBlocked: true },
                payload: { name: { n: 1 } },
                __KEEL_KEY__: KEY,
            });

            page.bridge().runCallback(message.callback, 'hello');
            await settle();
            assert.deepEqual(first, { state: 'resolved', value: 'hello' });

            call(page, `__KEEL_BRIDGE__.invoke('later')`);
            assert.equal(page.requests.length, 1, 'no second attempt on the scheme');
            assert.equal(page.posted.length, 2);
            assert.equal(JSON.parse(page.posted[1]).options.customProtocolIpcBlocked, true);
        });
    }

    test('without a message handler the call fails instead of hanging', async () => {
        const page = createPage({ messageHandler: false }).loadBridge();
        const outcome = call(page, `__KEEL_BRIDGE__.invoke('greet')`);
        page.requests[0].reject(new TypeError('Load failed'));
        await settle();
        assert.deepEqual(outcome, { state: 'rejected', reason: 'the message channel is unavailable' });
    });

    const platforms = [
        { os: 'linux', cmd: 'greet', via: 'scheme' },
        { os: 'macos', cmd: 'greet', via: 'scheme' },
        { os: 'android', cmd: 'greet', via: 'channel' },
        { os: 'android', cmd: CHANNEL_FETCH, via: 'scheme' },
    ];
    for (const { os, cmd, via } of platforms) {
        test(`on ${os}, ${cmd} goes over the ${via}`, () => {
            const page = createPage().loadBridge({ os });
            call(page, `__KEEL_BRIDGE__.invoke(${JSON.stringify(cmd)})`);
            assert.equal(page.requests.length, via === 'scheme' ? 1 : 0);
            assert.equal(page.posted.length, via === 'channel' ? 1 : 0);
            if (via === 'channel') assert.equal(JSON.parse(page.posted[0]).options.customProtocolIpcBlocked, false);
        });
    }

    test('window.ipc.postMessage hands text to the message handler', () => {
        const page = createPage().loadBridge();
        page.run(`window.ipc.postMessage('{"cmd":"x"}')`);
        assert.deepEqual(page.posted, ['{"cmd":"x"}']);
    });
});
