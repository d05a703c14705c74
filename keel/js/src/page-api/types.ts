// JSON shapes exchanged between the page API and the shell's command groups.
//
// Every call is `plugin:{group}|{command}` with one JSON object of arguments
// (camelCase members) and answers with JSON. Sizes and positions in answers
// are physical pixels. Values the page API sends through the bridge's
// serialization hook (dpi classes, channels) are shown in their sent form.
//
// core / resources
//   resources|close               { rid }                                  -> null
// event (listener ids are numbers; the handler is a callback id)
//   event|listen                  { event, target: EventTargetJson, handler } -> listener id
//   event|unlisten                { event, eventId }                       -> null
//   event|emit                    { event, payload }                       -> null
//   event|emit_to                 { target: EventTargetJson, event, payload } -> null
// app
//   app|version, name, shell_version, identifier  {}                       -> string
//   app|bundle_type               {}                                       -> string | null
//   app|app_show, app_hide        {}                                       -> null
//   app|set_app_theme             { theme: Theme | null }                  -> null
//   app|default_window_icon       {}                                       -> image rid | null
//   app|set_dock_visibility       { visible }                              -> null
//   app|fetch_data_store_identifiers {}                                    -> number[][]
//   app|remove_data_store         { uuid: number[] }                       -> null
// path
//   path|resolve_directory        { directory: BaseDirectory, path?: string } -> string
//   path|resolve, join            { paths: string[] }                      -> string
//   path|normalize, dirname, extname, is_absolute { path }                 -> string (is_absolute: boolean)
//   path|basename                 { path, ext?: string }                   -> string
// window (every command takes the window's label)
//   The commands are the snake-case names of the Window methods (window.ts):
//   window|<query>                { label }                                -> the method's answer; positions
//                                                                             and sizes as PositionJson, SizeJson
//   window|<action>               { label }                                -> null
//   window|<setter>               { label, value }                         -> null (value: the method's argument;
//                                                                             sizes and positions unit-tagged)
//   window|current_monitor, primary_monitor { label }                      -> MonitorJson | null
//   window|available_monitors    { label }                                -> MonitorJson[]
//   window|cursor_position       { label }                                -> PositionJson
//   window|monitor_from_point     { label, x, y }                          -> MonitorJson | null
//   window|get_all_windows        {}                                       -> string[] (labels)
//   window|create                 { options: WindowOptions & { label } }    -> null
// webview
//   webview|get_all_webviews      {}                                       -> WebviewJson[]
//   webview|webview_position      { label }                                -> PositionJson
//   webview|webview_size          { label }                                -> SizeJson
//   webview|webview_close, webview_hide, webview_show, set_webview_focus,
//           clear_all_browsing_data, print   { label }                     -> null
//   webview|set_webview_size, set_webview_position, set_webview_auto_resize,
//           set_webview_background_color     { label, value }              -> null
//   webview|reparent              { label, window }                        -> null
//   webview|set_webview_zoom      { label?, value }                        -> null (label: the caller's web view when absent)
//   webview|create_webview        { windowLabel, options: WebviewOptions & { label } } -> null
//   webview|create_webview_window { options: WindowOptions & WebviewOptions & { label } } -> null
// image (images are resources: rid numbers)
//   image|new                     { rgba: number[], width, height }        -> rid
//   image|from_bytes              { bytes: number[] }                      -> rid
//   image|from_path               { path }                                 -> rid
//   image|rgba                    { rid }                                  -> number[] or raw bytes
//   image|size                    { rid }                                  -> SizeJson
// menu, tray: listed at the top of menu.ts and tray.ts

export interface PositionJson {
    x: number;
    y: number;
}

export interface SizeJson {
    width: number;
    height: number;
}

// Sizes and positions sent to the shell carry their unit.
export type UnitSizeJson = { Logical: SizeJson } | { Physical: SizeJson };
export type UnitPositionJson = { Logical: PositionJson } | { Physical: PositionJson };

export interface MonitorJson {
    name: string | null;
    size: SizeJson;
    position: PositionJson;
    workArea: { position: PositionJson; size: SizeJson };
    scaleFactor: number;
}

export type Theme = 'light' | 'dark';

// Who receives an emitted event, or whose events a listener hears.
export type EventTargetJson =
    | { kind: 'Any' }
    | { kind: 'AnyLabel'; label: string }
    | { kind: 'App' }
    | { kind: 'Window'; label: string }
    | { kind: 'Webview'; label: string }
    | { kind: 'WebviewWindow'; label: string };

// What a listener's handler receives (the event registry sets id).
export interface EventJson<T> {
    event: string;
    id: number;
    payload: T;
}

// Payloads of the drag events: enter and drop carry paths and position, over
// carries the position, leave carries null.
export interface DragPayloadJson {
    paths?: string[];
    position?: PositionJson;
}

// keel://scale-change
export interface ScaleChangedJson {
    scaleFactor: number;
    size: SizeJson;
}

export interface WebviewJson {
    label: string;
    windowLabel: string;
}

// An image argument: a file path, the bytes of an encoded image file (sent
// as a list of numbers), or the rid of an image resource.
export type ImageJson = string | number[] | number;

export type MenuItemKind = 'Menu' | 'MenuItem' | 'Predefined' | 'Submenu' | 'Check' | 'Icon';
export type MenuItemRefJson = [rid: number, kind: MenuItemKind];
export type MenuItemInfoJson = [rid: number, id: string, kind: MenuItemKind];

// Messages of a channel, in the order of index; the end message comes last.
export type ChannelMessageJson<T> = { message: T; index: number } | { end: true; index: number };
