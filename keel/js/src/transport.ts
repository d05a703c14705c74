// The bridge's transport: sends call messages to the native side and hands
// the answers to the callback registry.
//
// This is the only script that knows the bridge key, and it keeps the key in
// this closure alone: no global, no property and no function's source text
// reveals it. Everything the key passes through is captured before the page's
// first script runs, and the objects that carry it have no prototype, so a
// page that later replaces fetch, JSON.stringify or a prototype member never
// gets to see it.
import { defineHidden } from './shared/hidden';
import { CALLBACK_HEADER, ERROR_HEADER, KEY_FIELD, KEY_HEADER, REPLY_HEADER, SERIALIZE } from './shared/names';

interface TransportArgs {
    key: string;
    os: string;
    channelFetch: string;
}

type Bag = Record<string, unknown>;

((args: TransportArgs) => {
    const key = args.key;
    const os = args.os;
    const channelFetch = args.channelFetch;

    const win = window;
    const bridge = win.__KEEL_BRIDGE__;
    const apply = Reflect.apply;
    const fetchFn = win.fetch;
    const stringify = JSON.stringify;
    const objectKeys = Object.keys;
    const fromEntries = Object.fromEntries;
    const arrayFrom = Array.from;
    const isArray = Array.isArray;
    const isView = ArrayBuffer.isView;
    const Bytes = Uint8Array;
    const encodeComponent = encodeURIComponent;
    const getterOf = (proto: object, name: PropertyKey) => Object.getOwnPropertyDescriptor(proto, name)!.get!;
    const mapSize = getterOf(Map.prototype, 'size');
    const bufferLength = getterOf(ArrayBuffer.prototype, 'byteLength');
    const typedArrayTag = getterOf(Object.getPrototypeOf(Uint8Array.prototype), Symbol.toStringTag);
    const handler = win.webkit?.messageHandlers?.ipc;
    const post = handler?.postMessage;

    // A web view that cannot read request bodies on custom schemes posts calls
    // on the message channel; the channel-fetch call has no body and is still
    // sent on the scheme, which can answer with raw bytes.
    const schemeReadsBodies = os !== 'android';
    let schemeFailed = false;

    // Objects without a prototype: inherited setters, getters and toJSON of a
    // page cannot observe what is stored in them.
    const bag = (): Bag => ({ __proto__: null }) as unknown as Bag;

    // Brand checks that consult no hook a page could replace (instanceof
    // would ask Symbol.hasInstance).
    const hasBrand = (get: () => unknown, value: object) => {
        try {
            apply(get, value, []);
            return true;
        } catch {
            return false;
        }
    };
    const isMap = (value: object): value is Map<unknown, unknown> => hasBrand(mapSize, value);
    const isBuffer = (value: object): value is ArrayBuffer => hasBrand(bufferLength, value);
    const isUint8 = (value: object): value is Uint8Array => apply(typedArrayTag, value, []) === 'Uint8Array';

    const replacer = (_name: string, value: unknown): unknown => {
        if (value === null || typeof value !== 'object') return value;
        if (isMap(value)) return fromEntries(value);
        if (isUint8(value)) return arrayFrom(value);
        if (isBuffer(value)) return arrayFrom(new Bytes(value));
        const hook = (value as Bag)[SERIALIZE];
        return typeof hook === 'function' ? apply(hook, value, []) : value;
    };

    const encodePayload = (payload: unknown) => {
        if (typeof payload === 'object' && payload !== null) {
            if (isBuffer(payload) || isView(payload) || isArray(payload)) {
                // Buffers and views go as their bytes; the browser writes an array as its joined elements.
                return { type: 'application/octet-stream', body: payload as BodyInit };
            }
        }
        return { type: 'application/json', body: stringify(payload, replacer) as string | undefined };
    };

    const isBridgeHeader = (name: string) => {
        const lower = String(name).toLowerCase();
        return (
            lower === 'content-type' ||
            lower === CALLBACK_HEADER.toLowerCase() ||
            lower === ERROR_HEADER.toLowerCase() ||
            lower === KEY_HEADER.toLowerCase()
        );
    };

    const same = (value: unknown) => value;
    const copyOwn = (target: Bag, source: unknown, keep: (name: string) => boolean, convert = same) => {
        if (source === null || typeof source !== 'object') return;
        const names = objectKeys(source);
        for (let i = 0; i < names.length; i++) {
            const name = names[i];
            if (keep(name)) target[name] = convert((source as Bag)[name]);
        }
    };

    // The essence of the first comma-separated item: "application/json; charset=utf-8" reads as JSON.
    const mediaType = (header: string | null) => (header ?? '').split(',')[0].split(';')[0].trim().toLowerCase();

    const viaScheme = (message: KeelCallMessage) => {
        const cmd = message.cmd;
        const callback = message.callback;
        const error = message.error;
        const payload = encodePayload(message.payload);
        const headers = bag();
        copyOwn(headers, message.options?.headers, (name) => !isBridgeHeader(name), String);
        headers['Content-Type'] = payload.type;
        headers[CALLBACK_HEADER] = String(callback);
        headers[ERROR_HEADER] = String(error);
        headers[KEY_HEADER] = key;
        const init = bag();
        init.method = 'POST';
        init.body = payload.body;
        init.headers = headers;
        const request: Promise<Response> = apply(fetchFn, win, ['ipc://localhost/' + encodeComponent(cmd), init]);
        request
            .then((response) => {
                const target = response.headers.get(REPLY_HEADER) === 'ok' ? callback : error;
                const type = mediaType(response.headers.get('Content-Type'));
                const body: Promise<unknown> =
                    type === 'application/json'
                        ? response.json()
                        : type === 'text/plain'
                          ? response.text()
                          : response.arrayBuffer();
                return body.then((data) => ({ target, data }));
            })
            .then(
                (answer) => bridge.runCallback(answer.target, answer.data),
                (reason) => {
                    console.warn(`[Keel] the ipc custom scheme failed (${reason}); switching to the message channel`);
                    schemeFailed = true;
                    try {
                        send(message);
                    } catch (e) {
                        bridge.runCallback(message.error, String(e));
                    }
                },
            );
    };

    const viaChannel = (message: KeelCallMessage) => {
        if (typeof post !== 'function') {
            bridge.runCallback(message.error, 'the message channel is unavailable');
            return;
        }
        const options = bag();
        copyOwn(options, message.options, () => true);
        options.customProtocolIpcBlocked = schemeFailed;
        const wire = bag();
        wire.cmd = message.cmd;
        wire.callback = message.callback;
        wire.error = message.error;
        wire.options = options;
        wire.payload = message.payload;
        wire[KEY_FIELD] = key;
        apply(post, handler, [stringify(wire, replacer)]);
    };

    const send = (message: KeelCallMessage) => {
        if (!schemeFailed && (schemeReadsBodies || message.cmd === channelFetch)) viaScheme(message);
        else viaChannel(message);
    };

    defineHidden(bridge, 'postMessage', send);

    // Pages post raw text to the native side with window.ipc.postMessage.
    if (!('ipc' in win)) {
        const postText = (text: string) => {
            if (typeof post !== 'function') throw new TypeError('the message channel is unavailable');
            apply(post, handler, [text]);
        };
        defineHidden(win, 'ipc', Object.freeze({ postMessage: postText }));
    }
})(__KEEL_TEMPLATE_ARGS__ as TransportArgs);
