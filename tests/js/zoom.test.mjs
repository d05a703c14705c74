import assert from 'node:assert/strict';
import { test } from 'node:test';
import { createPage, decodeRequest, makeEvent } from './harness.mjs';

function loadZoom() {
    const page = createPage().loadBridge();
    page.load('zoom');
    return page;
}

const sent = (page) =>
    page.requests.map((request) => {
        const { cmd, body } = decodeRequest(request);
        assert.equal(cmd, 'plugin:webview|set_webview_zoom');
        return body.value;
    });

const press = (page, key, fields = { ctrlKey: true }) => page.dispatch('keydown', makeEvent({ key, ...fields }));

const keyCases = [
    { name: 'raise with = and +, lower with -', keys: ['=', '+', '-'], values: [1.2, 1.4, 1.2] },
    { name: '0 resets, and is sent even at 1', keys: ['=', '0', '0'], values: [1.2, 1, 1] },
    { name: 'steps do not drift', keys: ['-', '-', '-', '-'], values: [0.8, 0.6, 0.4, 0.2] },
    { name: 'clamped at 0.2', keys: Array(6).fill('-'), values: [0.8, 0.6, 0.4, 0.2, 0.2, 0.2] },
    { name: 'clamped at 10', keys: Array(47).fill('+'), last: 10 },
    { name: 'other keys do nothing', keys: ['1', 'a', 'Enter'], values: [] },
];
for (const { name, keys, values, last } of keyCases) {
    test(`keys: ${name}`, () => {
        const page = loadZoom();
        for (const key of keys) press(page, key);
        const levels = sent(page);
        if (values) assert.deepEqual(levels, values);
        if (last !== undefined) {
            assert.equal(levels.length, keys.length);
            assert.equal(levels.at(-1), last);
            assert.equal(levels.at(-2), last);
        }
    });
}

test('keys: the primary modifier is required (Ctrl, or Meta)', () => {
    const page = loadZoom();
    press(page, '+', {});
    press(page, '+', { shiftKey: true });
    press(page, '+', { metaKey: true });
    assert.deepEqual(sent(page), [1.2]);
});

test('wheel: with Ctrl, up raises and down lowers, default cancelled; without Ctrl, untouched', () => {
    const page = loadZoom();
    assert.equal(page.listeners.wheel[0].options.passive, false, 'the listener may cancel the scroll');
    const up = page.dispatch('wheel', makeEvent({ ctrlKey: true, deltaY: -3 }));
    const down = page.dispatch('wheel', makeEvent({ ctrlKey: true, deltaY: 0 }));
    const plain = page.dispatch('wheel', makeEvent({ deltaY: -3 }));
    assert.deepEqual(sent(page), [1.2, 1]);
    assert.deepEqual([up.defaultPrevented, down.defaultPrevented, plain.defaultPrevented], [true, true, false]);
});
