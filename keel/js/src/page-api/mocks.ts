// For page tests: answer the page API's calls without the shell.
import { mocks, type MockHandler } from './bridge';

// Every call of the page API (and of its dialog and opener members) goes to
// `handler` instead of the bridge; its return value (or thrown error) is the answer.
export function mockIPC(handler: MockHandler): void {
    mocks.ipc = handler;
}

// Makes the page see itself in the window and web view labelled `current`.
export function mockWindows(current: string): void {
    mocks.label = current;
}

export function mockConvertFileSrc(convert: (filePath: string, protocol: string) => string): void {
    mocks.fileSrc = convert;
}

export function clearMocks(): void {
    delete mocks.ipc;
    delete mocks.label;
    delete mocks.fileSrc;
}
