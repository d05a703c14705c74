// A small fake page for running the built page scripts inside node:vm.
//
// Scripts come from keel/js/dist (templates filled in here), or, when
// KEEL_JS_RENDER names the native renderer, exactly as the shell's C++ side
// produces them.
import { execFileSync } from 'node:child_process';
import { webcrypto } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const here = dirname(fileURLToPath(import.meta.url));
const dist = join(here, '..', '..', 'keel', 'js', 'dist');
const TOKEN = '__KEEL_TEMPLATE_ARGS__';

export const KEY = 'k3Y.-:+=^!/*?&<>()[]{';
export const CHANNEL_FETCH = 'plugin:keel_channel|fetch';

const FILES = {
    bootstrap: 'bootstrap.js',
    transport: 'transport.js',
    metadata: 'metadata.js',
    core: 'core.js',
    'link-handler': 'link-handler.js',
    zoom: 'zoom.js',
    'page-api': 'page-api.js',
    'dialog-api': 'dialog-api.js',
    'opener-api': 'opener-api.js',
};

// Arguments in the order the native renderer takes them.
function rendererArgs(name, args) {
    if (name === 'transport') return [args.key, args.os, args.channelFetch];
    if (name === 'metadata') return [args.window, args.webview];
    if (name === 'core') return [args.freeze ? 'freeze' : 'plain'];
    return [];
}

const rendered = new Map();

export function renderScript(name, args = {}) {
    const renderer = process.env.KEEL_JS_RENDER;
    if (renderer) {
        const argv = [name, ...rendererArgs(name, args)];
        const id = JSON.stringify(argv);
        if (!rendered.has(id)) rendered.set(id, execFileSync(renderer, argv, { encoding: 'utf8' }));
        return rendered.get(id);
    }
    const code = readFileSync(join(dist, FILES[name]), 'utf8');
    if (name === 'transport') {
        const literal = JSON.stringify({ key: args.key, os: args.os, channelFetch: args.channelFetch });
        return code.replace(TOKEN, () => literal);
    }
    if (name === 'metadata') {
        return code.replace(TOKEN, () => JSON.stringify({ window: args.window, webview: args.webview }));
    }
    if (name === 'core' && args.freeze) return '"use strict";Object.freeze(Object.prototype);' + code;
    return code;
}

// Lets pending promise jobs and immediate callbacks run.
export async function settle(rounds = 5) {
    for (let i = 0; i < rounds; i++) await new Promise((resolve) => setImmediate(resolve));
}

// Compares values across realms (objects made inside the page have the
// page's prototypes).
export const plain = (value) => (value === undefined ? undefined : JSON.parse(JSON.stringify(value)));

// The members a browser reads from a fetch init dictionary, in its order.
const REQUEST_INIT_MEMBERS = ['body', 'cache', 'credentials', 'duplex', 'headers', 'integrity', 'keepalive', 'method', 'mode',
    'priority', 'redirect', 'referrer', 'referrerPolicy', 'signal', 'window'];

export function createPage({ messageHandler = true } = {}) {
    const context = vm.createContext({});
    const win = vm.runInContext('globalThis.window = globalThis', context);
    const page = {
        context,
        window: win,
        requests: [],
        posted: [],
        warnings: [],
        errors: [],
        listeners: {},
        timers: [],
        now: 0,
        // Answers requests automatically when set: (cmd, request) => reply
        // where reply is { ok, value, type } or a thrown error.
        router: null,
    };

    win.console = {
        log() {},
        warn: (...args) => page.warnings.push(args.map(String).join(' ')),
        error: (...args) => page.errors.push(args.map(String).join(' ')),
    };
    win.crypto = { getRandomValues: (array) => webcrypto.getRandomValues(array) };
    win.URL = URL;
    win.setTimeout = (fn, ms = 0) => {
        page.timers.push({ at: page.now + ms, fn });
        return page.timers.length;
    };
    win.addEventListener = (type, listener, options) => {
        (page.listeners[type] ??= []).push({ listener, options });
    };
    if (messageHandler) {
        win.webkit = { messageHandlers: { ipc: { postMessage: (text) => page.posted.push(text) } } };
    }
    win.fetch = (url, init) =>
        new Promise((resolve, reject) => {
            for (const member of REQUEST_INIT_MEMBERS) void init?.[member];
            const request = { url, init, resolve, reject };
            page.requests.push(request);
            if (page.router) route(page, request);
        });

    page.run = (code) => vm.runInContext(code, context);
    page.load = (name, args) => page.run(renderScript(name, args));
    page.loadBridge = ({ key = KEY, os = 'linux', freeze = false, label = 'main' } = {}) => {
        page.load('bootstrap');
        page.load('transport', { key, os, channelFetch: CHANNEL_FETCH });
        page.load('metadata', { window: label, webview: label });
        page.load('core', { freeze });
        return page;
    };
    page.bridge = () => win.__KEEL_BRIDGE__;
    page.advance = (ms) => {
        page.now += ms;
        for (;;) {
            const due = page.timers.filter((t) => t.at <= page.now).sort((a, b) => a.at - b.at)[0];
            if (!due) break;
            page.timers.splice(page.timers.indexOf(due), 1);
            due.fn();
        }
    };
    page.dispatch = (type, event) => {
        for (const { listener } of page.listeners[type] ?? []) listener(event);
        return event;
    };
    return page;
}

// The command and the decoded body of a request on the ipc scheme.
export function decodeRequest(request) {
    const cmd = decodeURIComponent(new URL(request.url).pathname.slice(1));
    const type = request.init.headers['Content-Type'];
    const body = type === 'application/json' && request.init.body !== undefined ? JSON.parse(request.init.body) : request.init.body;
    return { cmd, type, body, headers: request.init.headers };
}

export function respond(request, { kind = 'ok', type = 'application/json', body = 'null' } = {}) {
    request.resolve(new Response(body, { headers: { 'Keel-Reply': kind, 'Content-Type': type } }));
}

function route(page, request) {
    const { cmd, body, headers } = decodeRequest(request);
    try {
        const value = page.router(cmd, body, headers);
        respond(request, { body: JSON.stringify(value ?? null) });
    } catch (e) {
        respond(request, { kind: 'error', body: JSON.stringify(String(e.message ?? e)) });
    }
}

// A synthetic mouse or key event as the listeners see it.
export function makeEvent(fields = {}, path = []) {
    const event = {
        defaultPrevented: false,
        button: 0,
        ctrlKey: false,
        shiftKey: false,
        metaKey: false,
        altKey: false,
        ...fields,
        composedPath: () => path,
        preventDefault() {
            event.defaultPrevented = true;
        },
    };
    return event;
}
