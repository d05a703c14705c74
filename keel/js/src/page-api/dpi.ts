// Sizes and positions in logical or physical pixels. They reach the shell
// tagged with their unit: { Logical: { width, height } } and so on.
import { SERIALIZE } from '../shared/names';
import type { PositionJson, SizeJson } from './types';

export class LogicalSize {
    readonly type = 'Logical';
    constructor(
        public width: number,
        public height: number,
    ) {}
    toLogical(): LogicalSize {
        return this;
    }
    toPhysical(scaleFactor: number): PhysicalSize {
        return new PhysicalSize(this.width * scaleFactor, this.height * scaleFactor);
    }
    [SERIALIZE]() {
        return { Logical: { width: this.width, height: this.height } };
    }
}

export class PhysicalSize {
    readonly type = 'Physical';
    width: number;
    height: number;
    constructor(width: number | SizeJson, height?: number) {
        const size = typeof width === 'object' ? width : { width, height: height ?? 0 };
        this.width = size.width;
        this.height = size.height;
    }
    toLogical(scaleFactor: number): LogicalSize {
        return new LogicalSize(this.width / scaleFactor, this.height / scaleFactor);
    }
    toPhysical(): PhysicalSize {
        return this;
    }
    [SERIALIZE]() {
        return { Physical: { width: this.width, height: this.height } };
    }
}

export class LogicalPosition {
    readonly type = 'Logical';
    constructor(
        public x: number,
        public y: number,
    ) {}
    toLogical(): LogicalPosition {
        return this;
    }
    toPhysical(scaleFactor: number): PhysicalPosition {
        return new PhysicalPosition(this.x * scaleFactor, this.y * scaleFactor);
    }
    [SERIALIZE]() {
        return { Logical: { x: this.x, y: this.y } };
    }
}

export class PhysicalPosition {
    readonly type = 'Physical';
    x: number;
    y: number;
    constructor(x: number | PositionJson, y?: number) {
        const position = typeof x === 'object' ? x : { x, y: y ?? 0 };
        this.x = position.x;
        this.y = position.y;
    }
    toLogical(scaleFactor: number): LogicalPosition {
        return new LogicalPosition(this.x / scaleFactor, this.y / scaleFactor);
    }
    toPhysical(): PhysicalPosition {
        return this;
    }
    [SERIALIZE]() {
        return { Physical: { x: this.x, y: this.y } };
    }
}

// Either unit, for arguments that accept both.
export class Size {
    constructor(public size: LogicalSize | PhysicalSize) {}
    toLogical(scaleFactor: number): LogicalSize {
        return this.size.toLogical(scaleFactor);
    }
    toPhysical(scaleFactor: number): PhysicalSize {
        return this.size.toPhysical(scaleFactor);
    }
    [SERIALIZE]() {
        return this.size[SERIALIZE]();
    }
}

export class Position {
    constructor(public position: LogicalPosition | PhysicalPosition) {}
    toLogical(scaleFactor: number): LogicalPosition {
        return this.position.toLogical(scaleFactor);
    }
    toPhysical(scaleFactor: number): PhysicalPosition {
        return this.position.toPhysical(scaleFactor);
    }
    [SERIALIZE]() {
        return this.position[SERIALIZE]();
    }
}

export type AnySize = LogicalSize | PhysicalSize | Size;
export type AnyPosition = LogicalPosition | PhysicalPosition | Position;
