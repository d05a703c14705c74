// What windows and web views share: they hear and send events as a target.
import { invoke } from './bridge';
import { PhysicalPosition } from './dpi';
import { emit, emitTo, KeelEvent, listen, once, type EventCallback, type EventTarget, type UnlistenFn } from './event';
import type { DragPayloadJson, EventTargetJson } from './types';

export type DragDropEvent =
    | { type: 'enter'; paths: string[]; position: PhysicalPosition }
    | { type: 'over'; position: PhysicalPosition }
    | { type: 'drop'; paths: string[]; position: PhysicalPosition }
    | { type: 'leave' };

const DRAG_EVENTS = [
    [KeelEvent.DRAG_ENTER, 'enter'],
    [KeelEvent.DRAG_OVER, 'over'],
    [KeelEvent.DRAG_DROP, 'drop'],
    [KeelEvent.DRAG_LEAVE, 'leave'],
] as const;

function toDragDrop(type: DragDropEvent['type'], payload: DragPayloadJson | null): DragDropEvent {
    if (type === 'leave') return { type };
    const position = new PhysicalPosition(payload?.position ?? { x: 0, y: 0 });
    if (type === 'over') return { type, position };
    return { type, paths: payload?.paths ?? [], position };
}

// Settings for a new window or web view; `skip` makes a handle for an existing one.
export interface CreateOptions {
    skip?: boolean;
    [setting: string]: unknown;
}

export abstract class EventHandle {
    abstract readonly label: string;

    abstract eventTarget(): EventTargetJson;

    // Creates the shell object behind a new handle; the outcome arrives as
    // the handle's keel://created or keel://error event.
    protected createUnlessSkipped(options: CreateOptions, cmd: string, args: (settings: object) => object): void {
        if (options.skip) return;
        const { skip: _skip, ...settings } = options;
        const announce = (event: string, payload?: unknown) => this.emitTo(this.eventTarget(), event, payload);
        invoke(cmd, args({ ...settings, label: this.label }))
            .then(
                () => announce('keel://created'),
                (e: unknown) => announce('keel://error', e),
            )
            .catch(() => {
                // The announcement itself was refused: nobody could listen anyway.
            });
    }

    listen<T>(event: string, handler: EventCallback<T>): Promise<UnlistenFn> {
        return listen(event, handler, { target: this.eventTarget() });
    }

    once<T>(event: string, handler: EventCallback<T>): Promise<UnlistenFn> {
        return once(event, handler, { target: this.eventTarget() });
    }

    emit<T>(event: string, payload?: T): Promise<void> {
        return emit(event, payload);
    }

    emitTo<T>(target: EventTarget, event: string, payload?: T): Promise<void> {
        return emitTo(target, event, payload);
    }

    // The four drag events as one stream.
    async onDragDropEvent(handler: EventCallback<DragDropEvent>): Promise<UnlistenFn> {
        const stops = await Promise.all(
            DRAG_EVENTS.map(([event, type]) =>
                this.listen<DragPayloadJson | null>(event, (e) => handler({ ...e, payload: toDragDrop(type, e.payload) })),
            ),
        );
        return async () => {
            await Promise.all(stops.map((stop) => stop()));
        };
    }
}
