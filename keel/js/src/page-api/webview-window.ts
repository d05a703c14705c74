// A window with one web view of the same label: the web view's methods plus
// the window's (the window's win where both have one, so size, position,
// show, hide and close act on the window).
import { currentLabels, invoke } from './bridge';
import type { EventTargetJson, WebviewJson } from './types';
import { Webview, type WebviewOptions } from './webview';
import { Window } from './window';

export class WebviewWindow extends Webview {
    constructor(label: string, options: WebviewOptions = {}) {
        super(new Window(label, { skip: true }), label, { skip: true });
        this.createUnlessSkipped(options, 'plugin:webview|create_webview_window', (settings) => ({ options: settings }));
    }

    static override getCurrent(): WebviewWindow {
        return getCurrentWebviewWindow();
    }

    static override getAll(): Promise<WebviewWindow[]> {
        return getAllWebviewWindows();
    }

    static override async getByLabel(label: string): Promise<WebviewWindow | null> {
        return (await getAllWebviewWindows()).find((w) => w.label === label) ?? null;
    }

    override eventTarget(): EventTargetJson {
        return { kind: 'WebviewWindow', label: this.label };
    }
}

export interface WebviewWindow extends Window {}

for (const name of Object.getOwnPropertyNames(Window.prototype)) {
    if (name === 'constructor' || Object.prototype.hasOwnProperty.call(WebviewWindow.prototype, name)) continue;
    Object.defineProperty(WebviewWindow.prototype, name, Object.getOwnPropertyDescriptor(Window.prototype, name)!);
}

export function getCurrentWebviewWindow(): WebviewWindow {
    return new WebviewWindow(currentLabels().webview, { skip: true });
}

export async function getAllWebviewWindows(): Promise<WebviewWindow[]> {
    const webviews = await invoke<WebviewJson[]>('plugin:webview|get_all_webviews');
    return webviews.filter((w) => w.label === w.windowLabel).map((w) => new WebviewWindow(w.label, { skip: true }));
}
