// Events between the page and the shell.
import { bridge, invoke } from './bridge';
import type { EventJson, EventTargetJson } from './types';

export const KeelEvent = Object.freeze({
    WINDOW_RESIZED: 'keel://resize',
    WINDOW_MOVED: 'keel://move',
    WINDOW_CLOSE_REQUESTED: 'keel://close-requested',
    WINDOW_DESTROYED: 'keel://destroyed',
    WINDOW_FOCUS: 'keel://focus',
    WINDOW_BLUR: 'keel://blur',
    WINDOW_SCALE_FACTOR_CHANGED: 'keel://scale-change',
    WINDOW_THEME_CHANGED: 'keel://theme-changed',
    WINDOW_CREATED: 'keel://window-created',
    WEBVIEW_CREATED: 'keel://webview-created',
    DRAG_ENTER: 'keel://drag-enter',
    DRAG_OVER: 'keel://drag-over',
    DRAG_DROP: 'keel://drag-drop',
    DRAG_LEAVE: 'keel://drag-leave',
} as const);

export type Event<T> = EventJson<T>;
export type EventCallback<T> = (event: Event<T>) => void;
export type UnlistenFn = () => Promise<void>;
// A bare label stands for any target with that label.
export type EventTarget = string | EventTargetJson;

export interface Options {
    target?: EventTarget;
}

export const toTarget = (target?: EventTarget): EventTargetJson =>
    typeof target === 'string' ? { kind: 'AnyLabel', label: target } : (target ?? { kind: 'Any' });

async function unlisten(event: string, eventId: number, handlerId: number): Promise<void> {
    await invoke('plugin:event|unlisten', { event, eventId });
    bridge().unregisterCallback(handlerId);
}

export async function listen<T>(event: string, handler: EventCallback<T>, options?: Options): Promise<UnlistenFn> {
    const handlerId = bridge().transformCallback(handler);
    try {
        const eventId = await invoke<number>('plugin:event|listen', {
            event,
            target: toTarget(options?.target),
            handler: handlerId,
        });
        return () => unlisten(event, eventId, handlerId);
    } catch (e) {
        bridge().unregisterCallback(handlerId);
        throw e;
    }
}

export async function once<T>(event: string, handler: EventCallback<T>, options?: Options): Promise<UnlistenFn> {
    let fired = false;
    let stop: UnlistenFn | undefined;
    stop = await listen<T>(
        event,
        (e) => {
            if (fired) return;
            fired = true;
            void stop?.();
            handler(e);
        },
        options,
    );
    // It may have fired before the listener id came back.
    if (fired) void stop();
    return stop;
}

export async function emit<T>(event: string, payload?: T): Promise<void> {
    await invoke('plugin:event|emit', { event, payload });
}

export async function emitTo<T>(target: EventTarget, event: string, payload?: T): Promise<void> {
    await invoke('plugin:event|emit_to', { target: toTarget(target), event, payload });
}
