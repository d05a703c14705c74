// The page-side half of the command bridge. The window shell installs
// `window.__KEEL_BRIDGE__` before any page script runs.

export type InvokeArgs = Record<string, unknown>;

export interface InvokeOptions {
  headers?: Record<string, string>;
}

interface KeelBridge {
  invoke<T>(cmd: string, args?: InvokeArgs, options?: InvokeOptions): Promise<T>;
}

declare global {
  interface Window {
    __KEEL_BRIDGE__: KeelBridge;
  }
}

export function invoke<T>(cmd: string, args: InvokeArgs = {}, options?: InvokeOptions): Promise<T> {
  return window.__KEEL_BRIDGE__.invoke<T>(cmd, args, options);
}
