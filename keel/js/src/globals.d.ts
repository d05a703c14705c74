// What the injected scripts put on the page's window, and what they expect
// the web view to provide.

interface KeelInvokeOptions {
    // Extra request headers; the bridge's own headers always win.
    headers?: Record<string, string>;
}

interface KeelCallMessage {
    cmd: string;
    callback: number;
    error: number;
    payload: unknown;
    options?: KeelInvokeOptions;
}

type KeelCallback = (data: any) => void;

interface KeelBridge {
    plugins: Record<string, unknown>;
    metadata: { currentWindow: { label: string }; currentWebview: { label: string } };
    __KEEL_PATTERN__: { pattern: string };
    callbacks: Map<number, KeelCallback>;
    convertFileSrc(filePath: string, protocol?: string): string;
    transformCallback(callback?: KeelCallback, once?: boolean): number;
    unregisterCallback(id: number): void;
    runCallback(id: number, data: unknown): void;
    invoke<T = unknown>(cmd: string, payload?: unknown, options?: KeelInvokeOptions): Promise<T>;
    ipc(message: KeelCallMessage): void;
    postMessage(message: KeelCallMessage): void;
}

interface KeelMessageHandler {
    postMessage(message: unknown): void;
}

interface Window {
    isKeel: boolean;
    __KEEL_BRIDGE__: KeelBridge;
    __KEEL__?: Record<string, any>;
    webkit?: { messageHandlers?: Record<string, KeelMessageHandler | undefined> };
    ipc?: { postMessage(text: string): void };
}

// Filled in by the native side with a JSON object literal when it injects a
// template script. It appears only as the argument of the script's outer call,
// so the values never show up in the source text of any function.
declare const __KEEL_TEMPLATE_ARGS__: unknown;
