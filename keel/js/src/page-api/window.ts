// Windows of the application, addressed by label.
import {
    addLabelQueries,
    addLabelSetters,
    currentLabels,
    invoke,
    snakeCase,
    type Convert,
} from './bridge';
import { PhysicalPosition, PhysicalSize, type AnyPosition, type AnySize } from './dpi';
import { KeelEvent, type Event, type EventCallback, type UnlistenFn } from './event';
import { EventHandle, type CreateOptions } from './handle';
import { transformImage, type ImageSource } from './image';
import type { EventTargetJson, MonitorJson, PositionJson, ScaleChangedJson, SizeJson, Theme } from './types';

export interface Monitor {
    name: string | null;
    size: PhysicalSize;
    position: PhysicalPosition;
    workArea: { position: PhysicalPosition; size: PhysicalSize };
    scaleFactor: number;
}

export type { DragDropEvent } from './handle';

export type UserAttentionType = 'Critical' | 'Informational';

export interface ProgressBarState {
    status?: 'none' | 'normal' | 'indeterminate' | 'paused' | 'error';
    progress?: number;
}

// Window settings as the window group takes them (camelCase, like the
// configuration's window entries).
export type WindowOptions = CreateOptions;

const toPosition: Convert = (value: PositionJson) => new PhysicalPosition(value);
const toSize: Convert = (value: SizeJson) => new PhysicalSize(value);
const toMonitor = (value: MonitorJson | null): Monitor | null =>
    value && {
        name: value.name,
        scaleFactor: value.scaleFactor,
        position: new PhysicalPosition(value.position),
        size: new PhysicalSize(value.size),
        workArea: { position: new PhysicalPosition(value.workArea.position), size: new PhysicalSize(value.workArea.size) },
    };

// A close request that the page may cancel. Unless it does, the page API
// destroys the window after the handler ran.
export class CloseRequestedEvent {
    readonly event: string;
    readonly id: number;
    #prevented = false;

    constructor(event: Event<unknown>) {
        this.event = event.event;
        this.id = event.id;
    }

    preventDefault(): void {
        this.#prevented = true;
    }

    isPreventDefault(): boolean {
        return this.#prevented;
    }
}

export class Window extends EventHandle {
    readonly label: string;

    constructor(label: string, options: WindowOptions = {}) {
        super();
        this.label = label;
        this.createUnlessSkipped(options, 'plugin:window|create', (settings) => ({ options: settings }));
    }

    static getCurrent(): Window {
        return getCurrentWindow();
    }

    static getAll(): Promise<Window[]> {
        return getAllWindows();
    }

    static async getByLabel(label: string): Promise<Window | null> {
        return (await getAllWindows()).find((w) => w.label === label) ?? null;
    }

    eventTarget(): EventTargetJson {
        return { kind: 'Window', label: this.label };
    }

    onResized(handler: EventCallback<PhysicalSize>): Promise<UnlistenFn> {
        return this.listen<SizeJson>(KeelEvent.WINDOW_RESIZED, (e) => handler({ ...e, payload: new PhysicalSize(e.payload) }));
    }

    onMoved(handler: EventCallback<PhysicalPosition>): Promise<UnlistenFn> {
        return this.listen<PositionJson>(KeelEvent.WINDOW_MOVED, (e) =>
            handler({ ...e, payload: new PhysicalPosition(e.payload) }),
        );
    }

    // The shell holds the close back while a page listens for it.
    onCloseRequested(handler: (event: CloseRequestedEvent) => void | Promise<void>): Promise<UnlistenFn> {
        return this.listen(KeelEvent.WINDOW_CLOSE_REQUESTED, async (e) => {
            const event = new CloseRequestedEvent(e);
            await handler(event);
            if (!event.isPreventDefault()) await this.destroy();
        });
    }

    async onFocusChanged(handler: EventCallback<boolean>): Promise<UnlistenFn> {
        const focus = await this.listen(KeelEvent.WINDOW_FOCUS, (e) => handler({ ...e, payload: true }));
        const blur = await this.listen(KeelEvent.WINDOW_BLUR, (e) => handler({ ...e, payload: false }));
        return async () => {
            await Promise.all([focus(), blur()]);
        };
    }

    onScaleChanged(handler: EventCallback<{ scaleFactor: number; size: PhysicalSize }>): Promise<UnlistenFn> {
        return this.listen<ScaleChangedJson>(KeelEvent.WINDOW_SCALE_FACTOR_CHANGED, (e) =>
            handler({ ...e, payload: { scaleFactor: e.payload.scaleFactor, size: new PhysicalSize(e.payload.size) } }),
        );
    }

    onThemeChanged(handler: EventCallback<Theme>): Promise<UnlistenFn> {
        return this.listen<Theme>(KeelEvent.WINDOW_THEME_CHANGED, handler);
    }
}

// The commands behind the methods below are their names in snake case.
export interface Window {
    scaleFactor(): Promise<number>;
    innerPosition(): Promise<PhysicalPosition>;
    outerPosition(): Promise<PhysicalPosition>;
    innerSize(): Promise<PhysicalSize>;
    outerSize(): Promise<PhysicalSize>;
    isFullscreen(): Promise<boolean>;
    isMinimized(): Promise<boolean>;
    isMaximized(): Promise<boolean>;
    isFocused(): Promise<boolean>;
    isDecorated(): Promise<boolean>;
    isResizable(): Promise<boolean>;
    isMaximizable(): Promise<boolean>;
    isMinimizable(): Promise<boolean>;
    isClosable(): Promise<boolean>;
    isVisible(): Promise<boolean>;
    isEnabled(): Promise<boolean>;
    isAlwaysOnTop(): Promise<boolean>;
    title(): Promise<string>;
    theme(): Promise<Theme | null>;

    center(): Promise<void>;
    maximize(): Promise<void>;
    unmaximize(): Promise<void>;
    toggleMaximize(): Promise<void>;
    minimize(): Promise<void>;
    unminimize(): Promise<void>;
    show(): Promise<void>;
    hide(): Promise<void>;
    close(): Promise<void>;
    destroy(): Promise<void>;
    setFocus(): Promise<void>;
    startDragging(): Promise<void>;

    requestUserAttention(type: UserAttentionType | null): Promise<void>;
    setResizable(resizable: boolean): Promise<void>;
    setMaximizable(maximizable: boolean): Promise<void>;
    setMinimizable(minimizable: boolean): Promise<void>;
    setClosable(closable: boolean): Promise<void>;
    setEnabled(enabled: boolean): Promise<void>;
    setFocusable(focusable: boolean): Promise<void>;
    setTitle(title: string): Promise<void>;
    setDecorations(decorations: boolean): Promise<void>;
    setShadow(shadow: boolean): Promise<void>;
    setAlwaysOnTop(alwaysOnTop: boolean): Promise<void>;
    setAlwaysOnBottom(alwaysOnBottom: boolean): Promise<void>;
    setContentProtected(protect: boolean): Promise<void>;
    setSize(size: AnySize): Promise<void>;
    setMinSize(size: AnySize | null): Promise<void>;
    setMaxSize(size: AnySize | null): Promise<void>;
    setPosition(position: AnyPosition): Promise<void>;
    setFullscreen(fullscreen: boolean): Promise<void>;
    setSimpleFullscreen(fullscreen: boolean): Promise<void>;
    setSkipTaskbar(skip: boolean): Promise<void>;
    setCursorGrab(grab: boolean): Promise<void>;
    setCursorVisible(visible: boolean): Promise<void>;
    setCursorIcon(icon: string): Promise<void>;
    setCursorPosition(position: AnyPosition): Promise<void>;
    setIgnoreCursorEvents(ignore: boolean): Promise<void>;
    setProgressBar(state: ProgressBarState): Promise<void>;
    setVisibleOnAllWorkspaces(visible: boolean): Promise<void>;
    setTitleBarStyle(style: string): Promise<void>;
    setTheme(theme: Theme | null): Promise<void>;
    setBackgroundColor(color: string | number[] | null): Promise<void>;
    setBadgeCount(count: number | null): Promise<void>;
    setBadgeLabel(label: string | null): Promise<void>;
    setIcon(icon: ImageSource): Promise<void>;
    setOverlayIcon(icon: ImageSource | null): Promise<void>;
    startResizeDragging(direction: string): Promise<void>;
}

const queries: Record<string, Convert | undefined> = {
    scaleFactor: undefined,
    innerPosition: toPosition,
    outerPosition: toPosition,
    innerSize: toSize,
    outerSize: toSize,
    isFullscreen: undefined,
    isMinimized: undefined,
    isMaximized: undefined,
    isFocused: undefined,
    isDecorated: undefined,
    isResizable: undefined,
    isMaximizable: undefined,
    isMinimizable: undefined,
    isClosable: undefined,
    isVisible: undefined,
    isEnabled: undefined,
    isAlwaysOnTop: undefined,
    title: undefined,
    theme: undefined,
};
const actions = 'center maximize unmaximize toggleMaximize minimize unminimize show hide close destroy setFocus startDragging';
const setters: Record<string, Convert | undefined> = {
    requestUserAttention: undefined,
    setIcon: transformImage,
    setOverlayIcon: transformImage,
};
const plainSetters =
    'setResizable setMaximizable setMinimizable setClosable setEnabled setFocusable setTitle setDecorations setShadow ' +
    'setAlwaysOnTop setAlwaysOnBottom setContentProtected setSize setMinSize setMaxSize setPosition setFullscreen ' +
    'setSimpleFullscreen setSkipTaskbar setCursorGrab setCursorVisible setCursorIcon setCursorPosition ' +
    'setIgnoreCursorEvents setProgressBar setVisibleOnAllWorkspaces setTitleBarStyle setTheme setBackgroundColor ' +
    'setBadgeCount setBadgeLabel startResizeDragging';
for (const name of plainSetters.split(' ')) setters[name] = undefined;
for (const name of actions.split(' ')) queries[name] = undefined;

const withCommands = (table: Record<string, Convert | undefined>) =>
    Object.fromEntries(Object.entries(table).map(([name, convert]) => [name, [snakeCase(name), convert]])) as Record<
        string,
        [string, Convert?]
    >;
addLabelQueries(Window.prototype, 'window', withCommands(queries));
addLabelSetters(Window.prototype, 'window', withCommands(setters));

export function getCurrentWindow(): Window {
    return new Window(currentLabels().window, { skip: true });
}

export async function getAllWindows(): Promise<Window[]> {
    const labels = await invoke<string[]>('plugin:window|get_all_windows');
    return labels.map((label) => new Window(label, { skip: true }));
}

// Window commands asked on behalf of the page's own window.
const askForCurrent = <T>(command: string, extra: object = {}) =>
    invoke<T>(`plugin:window|${command}`, { label: currentLabels().window, ...extra });

export const currentMonitor = async () => toMonitor(await askForCurrent<MonitorJson | null>('current_monitor'));
export const primaryMonitor = async () => toMonitor(await askForCurrent<MonitorJson | null>('primary_monitor'));
export const monitorFromPoint = async (x: number, y: number) =>
    toMonitor(await askForCurrent<MonitorJson | null>('monitor_from_point', { x, y }));
export const availableMonitors = async () =>
    (await askForCurrent<MonitorJson[]>('available_monitors')).map((m) => toMonitor(m) as Monitor);
export const cursorPosition = async () => new PhysicalPosition(await askForCurrent<PositionJson>('cursor_position'));
