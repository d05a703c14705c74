// The page API's `dialog` member: message boxes and file dialogs.
import { defineHidden } from './shared/hidden';

type Kind = 'info' | 'warning' | 'error';

interface MessageOptions {
    title?: string;
    kind?: Kind;
    okLabel?: string;
    cancelLabel?: string;
    yesLabel?: string;
    noLabel?: string;
}

// Preset button sets, or custom labels. The native answer is the label of
// the button chosen ("Yes", "No", "Ok", "Cancel" for the presets).
type Buttons =
    | 'Ok'
    | 'OkCancel'
    | 'YesNo'
    | 'YesNoCancel'
    | { OkCustom: string }
    | { OkCancelCustom: [string, string] }
    | { YesNoCancelCustom: [string, string, string] };

const api = window.__KEEL__;

if (api) {
    const invoke = <T>(cmd: string, args: unknown): Promise<T> => api.core.invoke(cmd, args);

    // A bare string stands for the title.
    const normalize = (options?: string | MessageOptions): MessageOptions =>
        typeof options === 'string' ? { title: options } : (options ?? {});

    const show = (text: unknown, options: MessageOptions, buttons?: Buttons) =>
        invoke<string>('plugin:dialog|message', {
            message: String(text),
            title: options.title,
            kind: options.kind,
            buttons,
        });

    const messageButtons = (o: MessageOptions): Buttons | undefined => {
        if (o.yesLabel !== undefined || o.noLabel !== undefined) {
            return { YesNoCancelCustom: [o.yesLabel ?? 'Yes', o.noLabel ?? 'No', o.cancelLabel ?? 'Cancel'] };
        }
        if (o.cancelLabel !== undefined) return { OkCancelCustom: [o.okLabel ?? 'Ok', o.cancelLabel] };
        if (o.okLabel !== undefined) return { OkCustom: o.okLabel };
        return undefined;
    };

    // ask and confirm: a preset pair, or a custom pair once either label is given.
    const question = (preset: Buttons, okDefault: string, cancelDefault: string) => {
        return async (text: unknown, options?: string | MessageOptions): Promise<boolean> => {
            const o = normalize(options);
            const ok = o.okLabel ?? okDefault;
            const custom = o.okLabel !== undefined || o.cancelLabel !== undefined;
            const buttons: Buttons = custom ? { OkCancelCustom: [ok, o.cancelLabel ?? cancelDefault] } : preset;
            return (await show(text, o, buttons)) === ok;
        };
    };

    const fileDialog = (command: string) => (options: object = {}) =>
        invoke<string | string[] | null>(command, { options: Object.freeze(options) });

    const dialog = {
        message: (text: unknown, options?: string | MessageOptions) => {
            const o = normalize(options);
            return show(text, o, messageButtons(o));
        },
        ask: question('YesNo', 'Yes', 'No'),
        confirm: question('OkCancel', 'Ok', 'Cancel'),
        open: fileDialog('plugin:dialog|open'),
        save: fileDialog('plugin:dialog|save'),
    };
    defineHidden(api, 'dialog', Object.freeze(dialog));
}
