// Names shared by the page scripts and the native side.

export const SERIALIZE = '__KEEL_SERIALIZE__';
export const KEY_FIELD = '__KEEL_KEY__';
export const PATTERN = '__KEEL_PATTERN__';

export const CALLBACK_HEADER = 'Keel-Callback';
export const ERROR_HEADER = 'Keel-Error';
export const KEY_HEADER = 'Keel-Key';
export const REPLY_HEADER = 'Keel-Reply';

export const LISTENERS_OBJECT = '__internal_unstable_listeners_object_id__';
export const LISTENERS_FUNCTION = '__internal_unstable_listeners_function_id__';
