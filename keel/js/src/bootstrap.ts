// First script of every document: the presence flag and the bridge object
// that the later scripts fill in. `plugins` is for command groups' scripts.
import { defineHidden } from './shared/hidden';

if (!('isKeel' in window)) defineHidden(window, 'isKeel', true);
if (!('__KEEL_BRIDGE__' in window)) {
    const bridge = {};
    defineHidden(bridge, 'plugins', {});
    defineHidden(window, '__KEEL_BRIDGE__', bridge);
}
