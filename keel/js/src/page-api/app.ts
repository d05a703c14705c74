// Information about the application and application-wide switches.
import { invoke } from './bridge';
import { Image } from './image';
import type { Theme } from './types';

export const getVersion = () => invoke<string>('plugin:app|version');
export const getName = () => invoke<string>('plugin:app|name');
export const getKeelVersion = () => invoke<string>('plugin:app|shell_version');
export const getIdentifier = () => invoke<string>('plugin:app|identifier');
export const getBundleType = () => invoke<string | null>('plugin:app|bundle_type');
export const show = () => invoke<void>('plugin:app|app_show');
export const hide = () => invoke<void>('plugin:app|app_hide');
export const setTheme = (theme: Theme | null = null) => invoke<void>('plugin:app|set_app_theme', { theme });
export const setDockVisibility = (visible: boolean) => invoke<void>('plugin:app|set_dock_visibility', { visible });
export const fetchDataStoreIdentifiers = () => invoke<number[][]>('plugin:app|fetch_data_store_identifiers');
export const removeDataStore = (uuid: number[]) => invoke<void>('plugin:app|remove_data_store', { uuid });

export async function defaultWindowIcon(): Promise<Image | null> {
    const rid = await invoke<number | null>('plugin:app|default_window_icon');
    return rid === null ? null : new Image(rid);
}
