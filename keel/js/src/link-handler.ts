// Hands clicks on links meant to leave the application (target "_blank", or
// Ctrl/Shift-click) to the opener instead of letting the web view navigate.
const OUTGOING_PROTOCOLS = ['http:', 'https:', 'mailto:', 'tel:'];

const isLink = (target: EventTarget): target is HTMLAnchorElement => {
    const name = (target as Partial<Node>).nodeName;
    return typeof name === 'string' && name.toUpperCase() === 'A';
};

window.addEventListener('click', (event: MouseEvent) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    // The innermost link, found through shadow roots too.
    const link = event.composedPath().find(isLink);
    if (!link || !link.href) return;
    if (link.target !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    let url: URL;
    try {
        url = new URL(link.href);
    } catch {
        return; // not an address (an SVG link's animated href, say)
    }
    if (!OUTGOING_PROTOCOLS.includes(url.protocol)) return;
    event.preventDefault();
    // Not awaited: a refusal shows up as an unhandled rejection in the console.
    void window.__KEEL_BRIDGE__.invoke('plugin:opener|open_url', { url: url.toString() });
});
