// The bridge's core: pattern record, ipc dispatcher, callback registry,
// invoke, convertFileSrc and the event registry. The native side may put
// Object.freeze(Object.prototype) in front of this script.
import { convertFileSrc } from './shared/file-src';
import { defineHidden } from './shared/hidden';
import { LISTENERS_FUNCTION, LISTENERS_OBJECT, PATTERN } from './shared/names';

interface ListenerRecord {
    target: unknown;
    handlerId: number;
}

interface EventData {
    event: string;
    payload?: unknown;
    id?: number;
}

const bridge = window.__KEEL_BRIDGE__;
const randomValues = crypto.getRandomValues.bind(crypto);
const later = setTimeout;

defineHidden(bridge, PATTERN, Object.freeze({ pattern: 'brownfield' }));

// Brownfield: pages talk to the transport directly. A host that brings its
// own dispatcher defines `ipc` before this script runs; calls made until it
// exists wait in a queue.
if (!Reflect.has(bridge, 'ipc')) {
    defineHidden(
        bridge,
        'ipc',
        Object.freeze((message: KeelCallMessage) => bridge.postMessage(message)),
    );
}

const callbacks = new Map<number, KeelCallback>();

const freshId = (): number => {
    for (;;) {
        const id = randomValues(new Uint32Array(1))[0];
        if (!callbacks.has(id)) return id;
    }
};

const transformCallback = (callback?: KeelCallback, once = false): number => {
    const id = freshId();
    callbacks.set(id, (data) => {
        if (once) callbacks.delete(id);
        callback?.(data);
    });
    return id;
};

const unregisterCallback = (id: number): void => {
    callbacks.delete(id);
};

const runCallback = (id: number, data: unknown): void => {
    const callback = callbacks.get(id);
    if (callback) {
        callback(data);
    } else {
        console.warn(
            `[Keel] Couldn't find callback id ${id}. This can happen when the page was reloaded while a native operation was still running.`,
        );
    }
};

const waiting: Array<() => void> = [];
let polling = false;
const sendWhenIpcExists = () => {
    if (typeof bridge.ipc !== 'function') {
        later(sendWhenIpcExists, 50);
        return;
    }
    polling = false;
    for (const send of waiting.splice(0)) send();
};

const invoke = <T>(cmd: string, payload: unknown = {}, options?: KeelInvokeOptions): Promise<T> =>
    new Promise<T>((resolve, reject) => {
        const callback = transformCallback((data) => {
            callbacks.delete(error);
            resolve(data);
        }, true);
        const error = transformCallback((data) => {
            callbacks.delete(callback);
            reject(data);
        }, true);
        const send = () => {
            try {
                bridge.ipc({ cmd, callback, error, payload, options });
            } catch (e) {
                // Nothing was sent (an unencodable payload, say): no answer will come.
                callbacks.delete(callback);
                callbacks.delete(error);
                reject(e);
            }
        };
        if (typeof bridge.ipc === 'function') {
            send();
        } else {
            waiting.push(send);
            if (!polling) {
                polling = true;
                later(sendWhenIpcExists, 50);
            }
        }
    });

defineHidden(bridge, 'callbacks', callbacks);
defineHidden(bridge, 'convertFileSrc', convertFileSrc);
defineHidden(bridge, 'transformCallback', transformCallback);
defineHidden(bridge, 'unregisterCallback', unregisterCallback);
defineHidden(bridge, 'runCallback', runCallback);
defineHidden(bridge, 'invoke', invoke);

// Event registry: the event group's scripts add listener records here (event
// name -> listener id -> record) and call the function below on emit. No
// prototype, so any event name is a safe key.
const listeners: Record<string, Record<number, ListenerRecord | undefined> | undefined> = Object.create(null);

const notifyListeners = (eventData: EventData, ids: unknown): void => {
    const byId = listeners[eventData.event];
    if (!byId || !Array.isArray(ids)) return;
    for (const id of ids) {
        const listener = byId[id];
        // Each listener gets its own copy, so one cannot see another's id.
        if (listener) runCallback(listener.handlerId, { ...eventData, id });
    }
};

defineHidden(window, LISTENERS_OBJECT, listeners);
defineHidden(window, LISTENERS_FUNCTION, notifyListeners);
