// The page API's core module: invoke, callbacks, channels and resources.
import { SERIALIZE } from '../shared/names';
import { bridge, invoke, mocks } from './bridge';
import type { ChannelMessageJson } from './types';

export { invoke };
export const SERIALIZE_TO_IPC_FN = SERIALIZE;

export function transformCallback<T = unknown>(callback?: (data: T) => void, once = false): number {
    return bridge().transformCallback(callback, once);
}

export function convertFileSrc(filePath: string, protocol = 'asset'): string {
    return mocks.fileSrc ? mocks.fileSrc(filePath, protocol) : bridge().convertFileSrc(filePath, protocol);
}

export function isKeel(): boolean {
    return Boolean((window as { isKeel?: boolean }).isKeel);
}

// A stream of messages from a native command. The shell numbers them; they
// are passed on in that order, holding back any that arrive early, and the
// channel lets go of its callback once the end message and every message
// before it have arrived.
export class Channel<T = unknown> {
    readonly id: number;
    #onmessage: (message: T) => void;
    #next = 0;
    #early = new Map<number, T>();
    #end: number | undefined;

    constructor(onmessage?: (message: T) => void) {
        this.#onmessage = onmessage ?? (() => {});
        this.id = transformCallback((raw: ChannelMessageJson<T>) => this.#receive(raw));
    }

    set onmessage(handler: (message: T) => void) {
        this.#onmessage = handler;
    }

    get onmessage(): (message: T) => void {
        return this.#onmessage;
    }

    #receive(raw: ChannelMessageJson<T>): void {
        if (typeof raw !== 'object' || raw === null) return;
        const index = raw.index;
        if (!Number.isSafeInteger(index) || index < this.#next) return;
        if (this.#end !== undefined && index >= this.#end) return;
        if ('end' in raw) {
            if (raw.end === true) this.#end = index;
        } else if ('message' in raw) {
            this.#early.set(index, raw.message);
        }
        while (this.#early.has(this.#next)) {
            const message = this.#early.get(this.#next) as T;
            this.#early.delete(this.#next);
            this.#next += 1;
            this.#onmessage(message);
        }
        if (this.#end === this.#next) bridge().unregisterCallback(this.id);
    }

    [SERIALIZE](): string {
        return `__CHANNEL__:${this.id}`;
    }

    toJSON(): string {
        return this[SERIALIZE]();
    }
}

// A native object owned by the shell, addressed by its resource id.
export class Resource {
    readonly #rid: number;

    constructor(rid: number) {
        this.#rid = rid;
    }

    get rid(): number {
        return this.#rid;
    }

    async close(): Promise<void> {
        await invoke('plugin:resources|close', { rid: this.#rid });
    }
}
