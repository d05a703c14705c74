// Menus and menu items held by the shell. Every item is a resource with an
// id and a kind; commands address it as { rid, kind }:
//   menu|new            { kind, options, handler: channel }  -> [rid, id]
//   menu|append/prepend { rid, kind, items: [rid, kind][] }   -> null
//   menu|insert         { rid, kind, items, position }        -> null
//   menu|remove         { rid, kind, item: [rid, kind] }      -> null
//   menu|remove_at      { rid, kind, position }               -> [rid, id, kind] | null
//   menu|items          { rid, kind }                         -> [rid, id, kind][]
//   menu|get            { rid, kind, id }                     -> [rid, id, kind] | null
//   menu|popup          { rid, kind, window: label | null, at: unit position | null } -> null
//   menu|create_default {}                                    -> [rid, id]
//   menu|set_as_app_menu { rid }                              -> [rid, id] | null (the previous menu)
//   menu|set_as_window_menu { rid, window: label | null }     -> [rid, id] | null
//   menu|set_as_windows_menu_for_nsapp, set_as_help_menu_for_nsapp { rid } -> null
//   menu|text / set_text           { rid, kind[, text] }
//   menu|is_enabled / set_enabled  { rid, kind[, enabled] }
//   menu|is_checked / set_checked  { rid, kind[, checked] }
//   menu|set_accelerator           { rid, kind, accelerator: string | null }
//   menu|set_icon                  { rid, kind, icon: image | null }
// The handler channel carries the id of the item clicked.
import { invoke } from './bridge';
import { Channel, Resource } from './core';
import type { AnyPosition } from './dpi';
import { transformImage, type ImageSource } from './image';
import type { MenuItemInfoJson, MenuItemKind, MenuItemRefJson } from './types';
import type { Window } from './window';

export interface ItemOptions {
    id?: string;
    text?: string;
    enabled?: boolean;
    accelerator?: string;
    checked?: boolean;
    icon?: ImageSource;
    // Predefined items: "Separator", "Copy", { About: {...} } and so on.
    item?: unknown;
    items?: Array<MenuItemBase | ItemOptions>;
    action?: (id: string) => void;
}

export class MenuItemBase extends Resource {
    readonly id: string;
    readonly kind: MenuItemKind;

    constructor(rid: number, id: string, kind: MenuItemKind) {
        super(rid);
        this.id = id;
        this.kind = kind;
    }

    protected call<T = void>(command: string, extra: object = {}): Promise<T> {
        return invoke<T>(`plugin:menu|${command}`, { rid: this.rid, kind: this.kind, ...extra });
    }
}

const ref = (item: MenuItemBase): MenuItemRefJson => [item.rid, item.kind];

async function create(kind: MenuItemKind, options: ItemOptions = {}): Promise<[number, string]> {
    const { action, items, icon, ...rest } = options;
    const handler = new Channel<string>(action);
    const sent: Record<string, unknown> = { ...rest };
    if (items) sent.items = items.map((item) => (item instanceof MenuItemBase ? ref(item) : item));
    if (icon !== undefined) sent.icon = transformImage(icon);
    return invoke<[number, string]>('plugin:menu|new', { kind, options: sent, handler });
}

export class PredefinedMenuItem extends MenuItemBase {
    static async new(options: ItemOptions): Promise<PredefinedMenuItem> {
        const [rid, id] = await create('Predefined', options);
        return new PredefinedMenuItem(rid, id, 'Predefined');
    }
    text(): Promise<string> {
        return this.call('text');
    }
    setText(text: string): Promise<void> {
        return this.call('set_text', { text });
    }
}

export class MenuItem extends PredefinedMenuItem {
    static override async new(options: ItemOptions): Promise<MenuItem> {
        const [rid, id] = await create('MenuItem', options);
        return new MenuItem(rid, id, 'MenuItem');
    }
    isEnabled(): Promise<boolean> {
        return this.call('is_enabled');
    }
    setEnabled(enabled: boolean): Promise<void> {
        return this.call('set_enabled', { enabled });
    }
    setAccelerator(accelerator: string | null): Promise<void> {
        return this.call('set_accelerator', { accelerator });
    }
}

export class CheckMenuItem extends MenuItem {
    static override async new(options: ItemOptions): Promise<CheckMenuItem> {
        const [rid, id] = await create('Check', options);
        return new CheckMenuItem(rid, id, 'Check');
    }
    isChecked(): Promise<boolean> {
        return this.call('is_checked');
    }
    setChecked(checked: boolean): Promise<void> {
        return this.call('set_checked', { checked });
    }
}

export class IconMenuItem extends MenuItem {
    static override async new(options: ItemOptions): Promise<IconMenuItem> {
        const [rid, id] = await create('Icon', options);
        return new IconMenuItem(rid, id, 'Icon');
    }
    setIcon(icon: ImageSource | null): Promise<void> {
        return this.call('set_icon', { icon: transformImage(icon) });
    }
}

type AnyItem = MenuItemBase;
const toList = (items: AnyItem | AnyItem[]) => (Array.isArray(items) ? items : [items]).map(ref);

// Menus and submenus hold items.
class MenuContainer extends MenuItemBase {
    append(items: AnyItem | AnyItem[]): Promise<void> {
        return this.call('append', { items: toList(items) });
    }
    prepend(items: AnyItem | AnyItem[]): Promise<void> {
        return this.call('prepend', { items: toList(items) });
    }
    insert(items: AnyItem | AnyItem[], position: number): Promise<void> {
        return this.call('insert', { items: toList(items), position });
    }
    remove(item: AnyItem): Promise<void> {
        return this.call('remove', { item: ref(item) });
    }
    async removeAt(position: number): Promise<AnyItem | null> {
        return itemFromInfo(await this.call<MenuItemInfoJson | null>('remove_at', { position }));
    }
    async items(): Promise<AnyItem[]> {
        return (await this.call<MenuItemInfoJson[]>('items')).map((info) => itemFromInfo(info) as AnyItem);
    }
    async get(id: string): Promise<AnyItem | null> {
        return itemFromInfo(await this.call<MenuItemInfoJson | null>('get', { id }));
    }
    popup(at?: AnyPosition, window?: Window): Promise<void> {
        return this.call('popup', { at: at ?? null, window: window?.label ?? null });
    }
}

export class Submenu extends MenuContainer {
    static async new(options: ItemOptions): Promise<Submenu> {
        const [rid, id] = await create('Submenu', options);
        return new Submenu(rid, id, 'Submenu');
    }
    setAsWindowsMenuForNSApp(): Promise<void> {
        return invoke('plugin:menu|set_as_windows_menu_for_nsapp', { rid: this.rid });
    }
    setAsHelpMenuForNSApp(): Promise<void> {
        return invoke('plugin:menu|set_as_help_menu_for_nsapp', { rid: this.rid });
    }
}

// A submenu also has a text, can be disabled and carries an icon; the item
// classes' methods serve it unchanged.
export interface Submenu extends Pick<IconMenuItem, 'text' | 'setText' | 'isEnabled' | 'setEnabled' | 'setIcon'> {}
for (const name of ['text', 'setText', 'isEnabled', 'setEnabled', 'setIcon'] as const) {
    Object.defineProperty(Submenu.prototype, name, { value: IconMenuItem.prototype[name], writable: true, configurable: true });
}

const menuFrom = (answer: [number, string] | null) => (answer ? new Menu(answer[0], answer[1], 'Menu') : null);

export class Menu extends MenuContainer {
    static async new(options: ItemOptions = {}): Promise<Menu> {
        const [rid, id] = await create('Menu', options);
        return new Menu(rid, id, 'Menu');
    }
    static async default(): Promise<Menu> {
        return menuFrom(await invoke<[number, string]>('plugin:menu|create_default')) as Menu;
    }
    // Both answer the menu that was set before, if any.
    async setAsAppMenu(): Promise<Menu | null> {
        return menuFrom(await invoke<[number, string] | null>('plugin:menu|set_as_app_menu', { rid: this.rid }));
    }
    async setAsWindowMenu(window?: Window): Promise<Menu | null> {
        return menuFrom(
            await invoke<[number, string] | null>('plugin:menu|set_as_window_menu', {
                rid: this.rid,
                window: window?.label ?? null,
            }),
        );
    }
}

const ITEM_CLASSES = {
    Menu,
    MenuItem,
    Predefined: PredefinedMenuItem,
    Submenu,
    Check: CheckMenuItem,
    Icon: IconMenuItem,
} as const;

function itemFromInfo(info: MenuItemInfoJson | null): AnyItem | null {
    if (!info) return null;
    const [rid, id, kind] = info;
    const Class: (typeof ITEM_CLASSES)[MenuItemKind] | undefined = ITEM_CLASSES[kind];
    return Class ? new Class(rid, id, kind) : null;
}
