// Labels of the window and web view hosting this page.
import { defineHidden } from './shared/hidden';

interface MetadataArgs {
    window: string;
    webview: string;
}

((args: MetadataArgs) => {
    const metadata = { currentWindow: { label: args.window }, currentWebview: { label: args.webview } };
    Object.freeze(metadata.currentWindow);
    Object.freeze(metadata.currentWebview);
    defineHidden(window.__KEEL_BRIDGE__, 'metadata', Object.freeze(metadata));
})(__KEEL_TEMPLATE_ARGS__ as MetadataArgs);
