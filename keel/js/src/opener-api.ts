// The page API's `opener` member: addresses and files handed to the system.
import { defineHidden } from './shared/hidden';

const api = window.__KEEL__;

if (api) {
    const invoke = <T>(cmd: string, args: unknown): Promise<T> => api.core.invoke(cmd, args);

    const opener = {
        openUrl: async (url: string | URL, openWith?: string): Promise<void> => {
            await invoke('plugin:opener|open_url', { url, with: openWith });
        },
        openPath: async (path: string, openWith?: string): Promise<void> => {
            await invoke('plugin:opener|open_path', { path, with: openWith });
        },
        revealItemInDir: (path: string | string[]): Promise<unknown> =>
            invoke('plugin:opener|reveal_item_in_dir', { paths: typeof path === 'string' ? [path] : path }),
    };
    defineHidden(api, 'opener', Object.freeze(opener));
}
