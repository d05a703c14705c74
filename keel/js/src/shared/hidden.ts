// Page scripts publish their globals and members read-only and invisible to
// enumeration, so a page can neither replace them nor trip over them.
export function defineHidden(target: object, name: PropertyKey, value: unknown): void {
    Object.defineProperty(target, name, { value, writable: false, enumerable: false, configurable: false });
}
