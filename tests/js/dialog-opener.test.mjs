import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { createPage, plain } from './harness.mjs';

// A page with a stand-in page API object whose invoke records the calls and
// answers with `answer`.
function pageWithApi(answer = null) {
    const page = createPage();
    page.calls = [];
    page.window.record = (cmd, args) => {
        page.calls.push(plain([cmd, args]));
        return answer;
    };
    page.run(`window.__KEEL__ = { core: { invoke: async (cmd, args) => record(cmd, args) } }`);
    page.load('dialog-api');
    page.load('opener-api');
    return page;
}

describe('installation', () => {
    test('without the page API object nothing is installed', () => {
        const page = createPage();
        page.load('dialog-api');
        page.load('opener-api');
        assert.equal(page.window.__KEEL__, undefined);
        assert.deepEqual(Object.getOwnPropertyNames(page.window).filter((n) => /dialog|opener/.test(n)), []);
    });

    test('dialog and opener are read-only, hidden from enumeration, and frozen', () => {
        const page = pageWithApi();
        const api = page.window.__KEEL__;
        for (const name of ['dialog', 'opener']) {
            const descriptor = Object.getOwnPropertyDescriptor(api, name);
            assert.deepEqual([descriptor.writable, descriptor.enumerable, descriptor.configurable], [false, false, false]);
            assert.ok(Object.isFrozen(api[name]));
        }
        assert.deepEqual(Object.keys(api), ['core']);
        page.run(`delete __KEEL__.dialog; __KEEL__.opener = null; __KEEL__.dialog.ask = null;`);
        assert.equal(typeof api.opener.openUrl, 'function');
        assert.equal(typeof api.dialog.ask, 'function');
    });
});

describe('dialog', () => {
    const cases = [
        { call: `ask('Sure?')`, buttons: 'YesNo', answer: 'Yes', result: true },
        { call: `ask('Sure?', 'Title')`, buttons: 'YesNo', title: 'Title', answer: 'No', result: false },
        { call: `ask('Sure?', { okLabel: 'Go' })`, buttons: { OkCancelCustom: ['Go', 'No'] }, answer: 'Go', result: true },
        { call: `ask('Sure?', { cancelLabel: 'Stop' })`, buttons: { OkCancelCustom: ['Yes', 'Stop'] }, answer: 'Yes', result: true },
        { call: `confirm('Sure?', { kind: 'warning' })`, buttons: 'OkCancel', kind: 'warning', answer: 'Ok', result: true },
        { call: `confirm('Sure?', { okLabel: 'Delete', cancelLabel: 'Keep' })`, buttons: { OkCancelCustom: ['Delete', 'Keep'] }, answer: 'Keep', result: false },
        { call: `confirm('Sure?', { cancelLabel: 'Keep' })`, buttons: { OkCancelCustom: ['Ok', 'Keep'] }, answer: 'Ok', result: true },
        { call: `message('Done')`, answer: 'Ok', result: 'Ok' },
        { call: `message('Done', { okLabel: 'Fine' })`, buttons: { OkCustom: 'Fine' }, answer: 'Fine', result: 'Fine' },
        { call: `message('Done', { okLabel: 'A', cancelLabel: 'B' })`, buttons: { OkCancelCustom: ['A', 'B'] }, answer: 'B', result: 'B' },
        { call: `message('Save?', { yesLabel: 'Save', noLabel: 'Discard' })`, buttons: { YesNoCancelCustom: ['Save', 'Discard', 'Cancel'] }, answer: 'Discard', result: 'Discard' },
    ];
    for (const { call, buttons, title, kind, answer, result } of cases) {
        test(`${call} sends ${JSON.stringify(buttons ?? 'no buttons')} and gives ${result} for "${answer}"`, async () => {
            const page = pageWithApi(answer);
            assert.equal(await page.run(`__KEEL__.dialog.${call}`), result);
            const message = call.match(/'([^']*)'/)[1];
            assert.deepEqual(page.calls, [['plugin:dialog|message', plain({ message, title, kind, buttons })]]);
        });
    }

    for (const kind of ['open', 'save']) {
        test(`${kind} freezes its options and sends them whole`, async () => {
            const page = pageWithApi('/tmp/a.txt');
            const result = await page.run(`globalThis.o = { multiple: true, filters: [{ name: 'Text', extensions: ['txt'] }] }; __KEEL__.dialog.${kind}(o)`);
            assert.equal(result, '/tmp/a.txt');
            assert.ok(page.run('Object.isFrozen(o)'));
            assert.deepEqual(page.calls, [[`plugin:dialog|${kind}`, { options: { multiple: true, filters: [{ name: 'Text', extensions: ['txt'] }] } }]]);
        });
    }
});

describe('opener', () => {
    test('openUrl and openPath send the address or path and the application, and resolve to nothing', async () => {
        const page = pageWithApi('ignored');
        assert.equal(await page.run(`__KEEL__.opener.openUrl('https://a.example/', 'firefox')`), undefined);
        assert.equal(await page.run(`__KEEL__.opener.openPath('/tmp/a.pdf')`), undefined);
        assert.deepEqual(page.calls, [
            ['plugin:opener|open_url', { url: 'https://a.example/', with: 'firefox' }],
            ['plugin:opener|open_path', { path: '/tmp/a.pdf' }],
        ]);
    });

    test('revealItemInDir always sends a list and resolves with the result', async () => {
        const page = pageWithApi('revealed');
        assert.equal(await page.run(`__KEEL__.opener.revealItemInDir('/tmp/a')`), 'revealed');
        await page.run(`__KEEL__.opener.revealItemInDir(['/tmp/a', '/tmp/b'])`);
        assert.deepEqual(page.calls, [
            ['plugin:opener|reveal_item_in_dir', { paths: ['/tmp/a'] }],
            ['plugin:opener|reveal_item_in_dir', { paths: ['/tmp/a', '/tmp/b'] }],
        ]);
    });

    test('a refusal rejects with its text', async () => {
        const page = createPage();
        page.run(`window.__KEEL__ = { core: { invoke: async () => { throw 'Command plugin:opener|open_path not allowed by ACL'; } } }`);
        page.load('opener-api');
        await assert.rejects(page.run(`__KEEL__.opener.openPath('/x')`), (e) => e === 'Command plugin:opener|open_path not allowed by ACL');
    });
});
