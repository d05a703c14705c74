"""The main window as the desktop sees it: title, size, placement, minimum
size and icon."""

import subprocess
import time
from pathlib import Path

from harness import SCREEN_HEIGHT, SCREEN_WIDTH, AppTestCase, main, wait_until

# A page that tries to change the window's title through its own.
RETITLING_PAGE = """<!doctype html>
<html><head><title>Page title</title><script src="/harness.js"></script></head>
<body><p>window test</p><script>
window.addEventListener('load', () => {
  document.title = 'A title set by the page';
  report({kind: 'loaded', title: document.title});
});
</script></body></html>"""


EMBLEM_PNG = Path(__file__).resolve().parents[2] / "icons" / "32x32.png"


def png_pixels(path):
    """The picture's pixels as (red, green, blue, alpha), rows from the top."""
    raw = subprocess.run(["convert", str(path), "-depth", "8", "rgba:-"], capture_output=True, check=True).stdout
    return [tuple(raw[i : i + 4]) for i in range(0, len(raw), 4)]


def argb_pixels(values):
    return [((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF, v >> 24) for v in values]


def same_pixel(a, b):
    # Colour does not matter where a pixel is fully transparent.
    if a[3] == 0 and b[3] == 0:
        return True
    return all(abs(x - y) <= 1 for x, y in zip(a, b))


class MainWindowTest(AppTestCase):
    def open_window(self):
        app = self.launch_url(self.server.add_page("/", RETITLING_PAGE))
        window = self.main_window(app)
        self.wait_report(app, "loaded")
        return app, window

    def test_opens_titled_marltide_at_1280_by_800_centred(self):
        app, window = self.open_window()
        # The page has renamed its document; a window that followed it would
        # have picked that up by now.
        time.sleep(0.5)
        self.assertEqual((window.title(), window.legacy_title()), ("MarlTide", "MarlTide"))

        geometry = window.settled_geometry()
        # The client area (menu bar included) is the window's inner size.
        self.assertEqual(geometry.size, (1280, 800))

        # Centred on the screen. The window manager's frame shifts the client
        # area by at most the frame's thickness; a window placed by the
        # manager instead would sit at the top left.
        frame = window.frame_extents()
        dx = geometry.centre[0] - SCREEN_WIDTH / 2
        dy = geometry.centre[1] - SCREEN_HEIGHT / 2
        self.assertLessEqual(abs(dx), frame.left + frame.right + 1, f"not centred: {geometry}, frame {frame}")
        self.assertLessEqual(abs(dy), frame.top + frame.bottom + 1, f"not centred: {geometry}, frame {frame}")
        self.assertTrue(app.running())
        self.snapshot("main-window")

    def test_cannot_be_made_smaller_than_900_by_600(self):
        _, window = self.open_window()
        hints = window.size_hints()
        self.assertEqual(hints.min_size, (900, 600))
        self.assertIsNone(hints.max_size, "the window must have no maximum size")

        # Each request, made like a user's resize through the window manager,
        # ends at a size that differs from the one before, so a request that
        # was ignored cannot pass for one that was honoured.
        cases = [
            ((400, 300), (900, 600)),
            ((1100, 500), (1100, 600)),
            ((800, 700), (900, 700)),
            ((1700, 1000), (1700, 1000)),
        ]
        for requested, expected in cases:
            with self.subTest(requested=requested):
                window.resize(*requested)
                try:
                    wait_until(lambda: window.geometry().size == expected, 5, f"size {expected}")
                except TimeoutError:
                    self.fail(f"asked for {requested}: size is {window.geometry().size}, expected {expected}")

    def test_icon_is_the_32_by_32_emblem(self):
        _, window = self.open_window()
        icons = {(icon.width, icon.height): icon for icon in window.icons()}
        self.assertIn((32, 32), list(icons), "sizes in _NET_WM_ICON")
        shown = argb_pixels(icons[(32, 32)].argb)
        emblem = png_pixels(EMBLEM_PNG)
        self.assertEqual(len(emblem), 32 * 32)
        differing = [i for i, (a, b) in enumerate(zip(shown, emblem)) if not same_pixel(a, b)]
        self.assertEqual(differing[:10], [], f"{len(differing)} pixels differ from {EMBLEM_PNG.name}")


if __name__ == "__main__":
    main()
