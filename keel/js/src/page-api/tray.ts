// Tray icons held by the shell:
//   tray|new        { options, handler: channel }  -> [rid, id]
//   tray|get_by_id  { id }                          -> rid | null
//   tray|remove_by_id { id }                        -> null
//   tray|set_icon { rid, icon }, set_menu { rid, menu: [rid, kind] | null },
//   set_tooltip { rid, tooltip }, set_title { rid, title }, set_visible { rid, visible },
//   set_temp_dir_path { rid, path }, set_icon_as_template { rid, asTemplate },
//   set_show_menu_on_left_click { rid, onLeft }                   -> null
// The handler channel carries tray events:
//   { type: "Click" | "DoubleClick" | "Enter" | "Move" | "Leave", id, position, rect, button?, buttonState? }
import { invoke } from './bridge';
import { Channel, Resource } from './core';
import { transformImage, type ImageSource } from './image';
import type { Menu, Submenu } from './menu';
import type { PositionJson, SizeJson } from './types';

export interface TrayIconEvent {
    type: 'Click' | 'DoubleClick' | 'Enter' | 'Move' | 'Leave';
    id: string;
    position: PositionJson;
    rect: { position: PositionJson; size: SizeJson };
    button?: 'Left' | 'Right' | 'Middle';
    buttonState?: 'Up' | 'Down';
}

export interface TrayIconOptions {
    id?: string;
    icon?: ImageSource;
    menu?: Menu | Submenu;
    tooltip?: string;
    title?: string;
    tempDirPath?: string;
    iconAsTemplate?: boolean;
    showMenuOnLeftClick?: boolean;
    action?: (event: TrayIconEvent) => void;
}

const menuRef = (menu: Menu | Submenu | null | undefined) => (menu ? [menu.rid, menu.kind] : null);

export class TrayIcon extends Resource {
    readonly id: string;

    constructor(rid: number, id: string) {
        super(rid);
        this.id = id;
    }

    static async new(options: TrayIconOptions = {}): Promise<TrayIcon> {
        const { action, menu, icon, ...rest } = options;
        const handler = new Channel<TrayIconEvent>(action);
        const [rid, id] = await invoke<[number, string]>('plugin:tray|new', {
            options: { ...rest, menu: menuRef(menu), icon: transformImage(icon) },
            handler,
        });
        return new TrayIcon(rid, id);
    }

    static async getById(id: string): Promise<TrayIcon | null> {
        const rid = await invoke<number | null>('plugin:tray|get_by_id', { id });
        return rid === null ? null : new TrayIcon(rid, id);
    }

    static async removeById(id: string): Promise<void> {
        await invoke('plugin:tray|remove_by_id', { id });
    }

    #set(command: string, args: object): Promise<void> {
        return invoke<void>(`plugin:tray|${command}`, { rid: this.rid, ...args });
    }

    setIcon(icon: ImageSource | null): Promise<void> {
        return this.#set('set_icon', { icon: transformImage(icon) });
    }
    setMenu(menu: Menu | Submenu | null): Promise<void> {
        return this.#set('set_menu', { menu: menuRef(menu) });
    }
    setTooltip(tooltip: string | null): Promise<void> {
        return this.#set('set_tooltip', { tooltip });
    }
    setTitle(title: string | null): Promise<void> {
        return this.#set('set_title', { title });
    }
    setVisible(visible: boolean): Promise<void> {
        return this.#set('set_visible', { visible });
    }
    setTempDirPath(path: string | null): Promise<void> {
        return this.#set('set_temp_dir_path', { path });
    }
    setIconAsTemplate(asTemplate: boolean): Promise<void> {
        return this.#set('set_icon_as_template', { asTemplate });
    }
    setShowMenuOnLeftClick(onLeft: boolean): Promise<void> {
        return this.#set('set_show_menu_on_left_click', { onLeft });
    }
}
