// Zoom keys: Ctrl with "-", "=" / "+", "0", and Ctrl with the mouse wheel.
const MIN_LEVEL = 0.2;
const MAX_LEVEL = 10;
const STEP = 0.2;

let level = 1;

const zoomTo = (value: number) => {
    // Rounded so that repeated steps do not drift (0.6000000000000001).
    level = Math.min(MAX_LEVEL, Math.max(MIN_LEVEL, Math.round(value * 100) / 100));
    void window.__KEEL_BRIDGE__.invoke('plugin:webview|set_webview_zoom', { value: level });
};

window.addEventListener('keydown', (event: KeyboardEvent) => {
    if (!(event.ctrlKey || event.metaKey)) return;
    if (event.key === '-') zoomTo(level - STEP);
    else if (event.key === '=' || event.key === '+') zoomTo(level + STEP);
    else if (event.key === '0') zoomTo(1);
});

window.addEventListener(
    'wheel',
    (event: WheelEvent) => {
        if (!event.ctrlKey) return;
        event.preventDefault();
        zoomTo(event.deltaY < 0 ? level + STEP : level - STEP);
    },
    { passive: false },
);
