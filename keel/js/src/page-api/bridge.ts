// How the page API reaches the bridge, and what page tests can replace.
export type MockHandler = (cmd: string, payload: unknown, options?: KeelInvokeOptions) => unknown;

export const mocks: {
    ipc?: MockHandler;
    label?: string;
    fileSrc?: (filePath: string, protocol: string) => string;
} = {};

export const bridge = (): KeelBridge => window.__KEEL_BRIDGE__;

export function invoke<T>(cmd: string, payload: unknown = {}, options?: KeelInvokeOptions): Promise<T> {
    const mock = mocks.ipc;
    if (mock) return new Promise<T>((resolve) => resolve(mock(cmd, payload, options) as T));
    return bridge().invoke<T>(cmd, payload, options);
}

export function currentLabels(): { window: string; webview: string } {
    if (mocks.label !== undefined) return { window: mocks.label, webview: mocks.label };
    const { currentWindow, currentWebview } = bridge().metadata;
    return { window: currentWindow.label, webview: currentWebview.label };
}

// Methods of handle classes that address the shell's object by label:
// queries send { label } and answer a value, setters send { label, value }.
export type Convert = (value: any) => unknown;

export function addLabelQueries(proto: object, group: string, methods: Record<string, [string, Convert?]>): void {
    for (const [name, [command, convert]] of Object.entries(methods)) {
        define(proto, name, async function (this: { label: string }) {
            const answer = await invoke(`plugin:${group}|${command}`, { label: this.label });
            return convert ? convert(answer) : answer;
        });
    }
}

export function addLabelSetters(proto: object, group: string, methods: Record<string, [string, Convert?]>): void {
    for (const [name, [command, convert]] of Object.entries(methods)) {
        define(proto, name, async function (this: { label: string }, value?: unknown) {
            await invoke(`plugin:${group}|${command}`, { label: this.label, value: convert ? convert(value) : value });
        });
    }
}

function define(proto: object, name: string, method: unknown): void {
    Object.defineProperty(proto, name, { value: method, writable: true, configurable: true });
}

// "innerPosition" -> "inner_position"
export const snakeCase = (name: string): string => name.replace(/[A-Z]/g, (c) => `_${c.toLowerCase()}`);
