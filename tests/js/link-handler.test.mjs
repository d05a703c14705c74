import assert from 'node:assert/strict';
import { test } from 'node:test';
import { createPage, decodeRequest, makeEvent } from './harness.mjs';

const link = (href, target = '') => ({ nodeName: 'A', href, target });
const node = (nodeName) => ({ nodeName });
const around = (inner) => [node('SPAN'), inner, node('DIV'), node('BODY'), node('#document'), {}];

function loadHandler() {
    const page = createPage().loadBridge();
    page.load('link-handler');
    return page;
}

const blank = link('https://example.com/docs?q=1#top', '_blank');

const cases = [
    { name: 'target _blank, https', path: around(blank), url: 'https://example.com/docs?q=1#top' },
    { name: 'Ctrl-click without target', fields: { ctrlKey: true }, path: around(link('http://example.com/')), url: 'http://example.com/' },
    { name: 'Shift-click without target', fields: { shiftKey: true }, path: around(link('mailto:a@example.com')), url: 'mailto:a@example.com' },
    { name: 'tel: address', path: around(link('tel:+4912345', '_blank')), url: 'tel:+4912345' },
    { name: 'a bare host gets its trailing slash', path: around(link('https://example.com', '_blank')), url: 'https://example.com/' },
    { name: 'lower-case node name (XHTML)', path: around({ nodeName: 'a', href: 'https://x.example/', target: '_blank' }), url: 'https://x.example/' },
    {
        name: 'a link inside a shadow root',
        path: [node('SPAN'), link('https://shadow.example/', '_blank'), node('#document-fragment'), node('MY-WIDGET'), node('BODY')],
        url: 'https://shadow.example/',
    },
    { name: 'the innermost of nested links', path: [link('https://inner.example/', '_blank'), link('https://outer.example/', '_blank')], url: 'https://inner.example/' },
    { name: 'plain click without target', path: around(link('https://example.com/')) },
    { name: 'target other than _blank', path: around(link('https://example.com/', '_self')) },
    { name: 'Meta-click', fields: { metaKey: true }, path: around(blank) },
    { name: 'Alt-click', fields: { altKey: true, ctrlKey: true }, path: around(blank) },
    { name: 'middle button', fields: { button: 1 }, path: around(blank) },
    { name: 'default already prevented', fields: { defaultPrevented: true }, path: around(blank) },
    { name: 'no link on the path', path: around(node('BUTTON')) },
    { name: 'link without address', path: around(link('', '_blank')) },
    { name: 'file: address', path: around(link('file:///etc/passwd', '_blank')) },
    { name: 'ftp: address', path: around(link('ftp://example.com/', '_blank')) },
    { name: 'custom scheme', path: around(link('keel://localhost/index.html', '_blank')) },
    { name: 'javascript: address', fields: { ctrlKey: true }, path: around(link('javascript:alert(1)')) },
    { name: 'SVG link (animated href object)', path: around({ nodeName: 'a', href: { baseVal: 'https://x.example/' }, target: '_blank' }) },
];

for (const { name, fields, path, url } of cases) {
    test(`click: ${name} is ${url ? 'handed to the opener' : 'left alone'}`, () => {
        const page = loadHandler();
        const event = page.dispatch('click', makeEvent(fields, path));
        const wasPrevented = fields?.defaultPrevented === true;
        if (url) {
            assert.equal(event.defaultPrevented, true);
            assert.equal(page.requests.length, 1);
            const { cmd, body } = decodeRequest(page.requests[0]);
            assert.equal(cmd, 'plugin:opener|open_url');
            assert.deepEqual(body, { url });
        } else {
            assert.equal(event.defaultPrevented, wasPrevented);
            assert.equal(page.requests.length, 0);
        }
    });
}

test('one click listener on the window, bubbling phase', () => {
    const page = loadHandler();
    assert.equal(page.listeners.click.length, 1);
    const { options } = page.listeners.click[0];
    assert.ok(options === undefined || options === false || options.capture !== true);
});
