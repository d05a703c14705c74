// Web views, addressed by label; each lives in a window.
import { addLabelQueries, addLabelSetters, currentLabels, invoke } from './bridge';
import { PhysicalPosition, PhysicalSize, type AnyPosition, type AnySize } from './dpi';
import { EventHandle, type CreateOptions } from './handle';
import type { EventTargetJson, PositionJson, SizeJson, WebviewJson } from './types';
import { Window } from './window';

// Web view settings as the webview group takes them.
export type WebviewOptions = CreateOptions;

export class Webview extends EventHandle {
    readonly label: string;
    readonly window: Window;

    constructor(window: Window, label: string, options: WebviewOptions = {}) {
        super();
        this.window = window;
        this.label = label;
        this.createUnlessSkipped(options, 'plugin:webview|create_webview', (settings) => ({
            windowLabel: window.label,
            options: settings,
        }));
    }

    static getCurrent(): Webview {
        return getCurrentWebview();
    }

    static getAll(): Promise<Webview[]> {
        return getAllWebviews();
    }

    static async getByLabel(label: string): Promise<Webview | null> {
        return (await getAllWebviews()).find((w) => w.label === label) ?? null;
    }

    eventTarget(): EventTargetJson {
        return { kind: 'Webview', label: this.label };
    }

    async reparent(window: Window | string): Promise<void> {
        await invoke('plugin:webview|reparent', {
            label: this.label,
            window: typeof window === 'string' ? window : window.label,
        });
    }
}

export interface Webview {
    position(): Promise<PhysicalPosition>;
    size(): Promise<PhysicalSize>;
    close(): Promise<void>;
    hide(): Promise<void>;
    show(): Promise<void>;
    setFocus(): Promise<void>;
    clearAllBrowsingData(): Promise<void>;
    print(): Promise<void>;
    setSize(size: AnySize): Promise<void>;
    setPosition(position: AnyPosition): Promise<void>;
    setAutoResize(autoResize: boolean): Promise<void>;
    setZoom(scaleFactor: number): Promise<void>;
    setBackgroundColor(color: string | number[] | null): Promise<void>;
}

addLabelQueries(Webview.prototype, 'webview', {
    position: ['webview_position', (value: PositionJson) => new PhysicalPosition(value)],
    size: ['webview_size', (value: SizeJson) => new PhysicalSize(value)],
    close: ['webview_close'],
    hide: ['webview_hide'],
    show: ['webview_show'],
    setFocus: ['set_webview_focus'],
    clearAllBrowsingData: ['clear_all_browsing_data'],
    print: ['print'],
});
addLabelSetters(Webview.prototype, 'webview', {
    setSize: ['set_webview_size'],
    setPosition: ['set_webview_position'],
    setAutoResize: ['set_webview_auto_resize'],
    setZoom: ['set_webview_zoom'],
    setBackgroundColor: ['set_webview_background_color'],
});

export function getCurrentWebview(): Webview {
    const labels = currentLabels();
    return new Webview(new Window(labels.window, { skip: true }), labels.webview, { skip: true });
}

export async function getAllWebviews(): Promise<Webview[]> {
    const webviews = await invoke<WebviewJson[]>('plugin:webview|get_all_webviews');
    return webviews.map(
        (w) => new Webview(new Window(w.windowLabel, { skip: true }), w.label, { skip: true }),
    );
}
