// Address of a file (or, for the bridge, a command) on one of the shell's
// custom schemes.
export function convertFileSrc(filePath: string, protocol = 'asset'): string {
    return `${protocol}://localhost/${encodeURIComponent(filePath)}`;
}
