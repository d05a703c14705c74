// Images held by the shell, addressed as resources.
import { invoke } from './bridge';
import { Resource } from './core';
import type { ImageJson, SizeJson } from './types';

export type ImageSource = string | Image | Uint8Array | ArrayBuffer | number[];

export class Image extends Resource {
    // width x height pixels, four bytes each (RGBA).
    static async new(rgba: Uint8Array | ArrayBuffer | number[], width: number, height: number): Promise<Image> {
        return new Image(await invoke<number>('plugin:image|new', { rgba, width, height }));
    }

    // The bytes of an encoded image file.
    static async fromBytes(bytes: Uint8Array | ArrayBuffer | number[]): Promise<Image> {
        return new Image(await invoke<number>('plugin:image|from_bytes', { bytes }));
    }

    static async fromPath(path: string): Promise<Image> {
        return new Image(await invoke<number>('plugin:image|from_path', { path }));
    }

    async rgba(): Promise<Uint8Array> {
        return new Uint8Array(await invoke<ArrayBuffer | number[]>('plugin:image|rgba', { rid: this.rid }));
    }

    async size(): Promise<SizeJson> {
        return invoke<SizeJson>('plugin:image|size', { rid: this.rid });
    }
}

// Image arguments as the shell takes them (bytes become number lists on the way).
export function transformImage(image: ImageSource | null | undefined): ImageJson | Uint8Array | ArrayBuffer | null {
    if (image === null || image === undefined) return null;
    return image instanceof Image ? image.rid : image;
}
