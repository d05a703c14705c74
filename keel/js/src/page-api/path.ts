// File-system paths, resolved and manipulated by the shell.
import { bridge, invoke } from './bridge';

// The directory numbers the shell's path group understands.
export const BaseDirectory = Object.freeze({
    Audio: 1,
    Cache: 2,
    Config: 3,
    Data: 4,
    LocalData: 5,
    Document: 6,
    Download: 7,
    Picture: 8,
    Public: 9,
    Video: 10,
    Resource: 11,
    Temp: 12,
    AppConfig: 13,
    AppData: 14,
    AppLocalData: 15,
    AppCache: 16,
    AppLog: 17,
    Desktop: 18,
    Executable: 19,
    Font: 20,
    Home: 21,
    Runtime: 22,
    Template: 23,
} as const);

export type BaseDirectory = (typeof BaseDirectory)[keyof typeof BaseDirectory];

const directory = (which: BaseDirectory) => () => invoke<string>('plugin:path|resolve_directory', { directory: which });

export const audioDir = directory(BaseDirectory.Audio);
export const cacheDir = directory(BaseDirectory.Cache);
export const configDir = directory(BaseDirectory.Config);
export const dataDir = directory(BaseDirectory.Data);
export const localDataDir = directory(BaseDirectory.LocalData);
export const documentDir = directory(BaseDirectory.Document);
export const downloadDir = directory(BaseDirectory.Download);
export const pictureDir = directory(BaseDirectory.Picture);
export const publicDir = directory(BaseDirectory.Public);
export const videoDir = directory(BaseDirectory.Video);
export const resourceDir = directory(BaseDirectory.Resource);
export const tempDir = directory(BaseDirectory.Temp);
export const appConfigDir = directory(BaseDirectory.AppConfig);
export const appDataDir = directory(BaseDirectory.AppData);
export const appLocalDataDir = directory(BaseDirectory.AppLocalData);
export const appCacheDir = directory(BaseDirectory.AppCache);
export const appLogDir = directory(BaseDirectory.AppLog);
export const desktopDir = directory(BaseDirectory.Desktop);
export const executableDir = directory(BaseDirectory.Executable);
export const fontDir = directory(BaseDirectory.Font);
export const homeDir = directory(BaseDirectory.Home);
export const runtimeDir = directory(BaseDirectory.Runtime);
export const templateDir = directory(BaseDirectory.Template);

export const resolveResource = (path: string) =>
    invoke<string>('plugin:path|resolve_directory', { directory: BaseDirectory.Resource, path });

// Separators as the path group's page script publishes them; Unix defaults.
const published = () => (bridge().plugins.path ?? {}) as { sep?: string; delimiter?: string };
export const sep = (): string => published().sep ?? '/';
export const delimiter = (): string => published().delimiter ?? ':';

export const resolve = (...paths: string[]) => invoke<string>('plugin:path|resolve', { paths });
export const join = (...paths: string[]) => invoke<string>('plugin:path|join', { paths });
export const normalize = (path: string) => invoke<string>('plugin:path|normalize', { path });
export const dirname = (path: string) => invoke<string>('plugin:path|dirname', { path });
export const extname = (path: string) => invoke<string>('plugin:path|extname', { path });
export const basename = (path: string, ext?: string) => invoke<string>('plugin:path|basename', { path, ext });
export const isAbsolute = (path: string) => invoke<boolean>('plugin:path|is_absolute', { path });
