"""Links meant to leave the app, clicked for real: on a local page they reach
the desktop's default handler; on a remote page the hand-over is refused and
the click is swallowed; other clicks keep the web view's own behaviour."""

import time
from pathlib import Path

from harness import AppTestCase, Response, main, wait_until
from harness.local_page import START_PAGE, write_local_page_script

REFUSAL = "Command plugin:opener|open_url not allowed by ACL"

# A stand-in for the desktop's default handler that records its arguments.
STAND_IN = """#!/bin/sh
printf '%s\\n' "$*" >> "{log}"
"""

# Reports the start page's second logo link (the shell's web site): where it
# is in the view and where it points; and any unload.
START_PAGE_PROBE = """
window.addEventListener('load', () => {
  const link = document.querySelectorAll('.row a')[1];
  const box = link.getBoundingClientRect();
  report({kind: 'start', href: link.href, x: box.x + box.width / 2, y: box.y + box.height / 2,
          viewHeight: window.innerHeight});
});
window.addEventListener('pagehide', () => report({kind: 'left'}));
"""

# One link (or a shadow host holding one) over the whole view, so a click
# anywhere lands on it. Refusals the page does not handle are reported.
REMOTE_PAGE = """<!doctype html>
<html><head>
<script>
window.addEventListener('unhandledrejection', e => {{
  e.preventDefault();
  e.stopImmediatePropagation();
  report({{kind: 'rejection', reason: String(e.reason)}});
}});
</script>
<script src="/harness.js"></script>
<style>a, #host {{ position: fixed; inset: 0; display: block; background: #cde; }}</style>
</head><body>
{link}
<script>
const host = document.getElementById('host');
if (host) {{
  const link = document.createElement('a');
  link.href = '{away}';
  link.target = '_blank';
  link.textContent = 'in a shadow root';
  link.style.cssText = 'position: fixed; inset: 0; display: block';  // page styles stop at the shadow root
  host.attachShadow({{mode: 'open'}}).append(link);
}}
window.addEventListener('load', () => report({{kind: 'loaded'}}));
</script></body></html>"""

ARRIVAL = "<!doctype html><p>arrived</p>"


class LinksTest(AppTestCase):
    def setUp(self):
        super().setUp()
        bin_dir = self.profile.root / "bin"
        bin_dir.mkdir()
        self.opened_log = self.profile.root / "opened.txt"
        stand_in = bin_dir / "xdg-open"
        stand_in.write_text(STAND_IN.format(log=self.opened_log))
        stand_in.chmod(0o755)
        self.env = {"PATH": f"{bin_dir}:{self.desktop.env.get('PATH', '/usr/bin:/bin')}"}

    def opened(self) -> list[str]:
        return self.opened_log.read_text().splitlines() if self.opened_log.exists() else []

    def test_logo_link_on_the_start_page_goes_to_the_default_handler(self):
        script = write_local_page_script(self.server, START_PAGE_PROBE, self.profile.root / "page-script.js")
        app = self.launch("--url", START_PAGE, "--page-script", str(script), env=self.env)
        window = self.main_window(app)
        start = self.wait_report(app, "start")
        self.assertTrue(start["href"].startswith("https://"), start)

        # The web view fills the window below the menu bar.
        area = window.geometry()
        window.click(int(start["x"]), area.height - int(start["viewHeight"]) + int(start["y"]))
        wait_until(self.opened, 10, "the default handler to be started")
        time.sleep(1)
        self.assertEqual(self.opened(), [start["href"]])
        with self.assertRaises(TimeoutError):
            self.server.wait_report(0.5, "left")
        self.assertTrue(app.running())

    def test_clicks_on_a_remote_page(self):
        self.server.add_page("/away", ARRIVAL)
        away = self.server.url("/away")
        blank = f'<a href="{away}" target="_blank">blank target</a>'
        plain = f'<a href="{away}">plain</a>'
        # (case, link markup, modifier held, whether the click is caught)
        cases = [
            ("blank target", blank, None, True),
            ("plain click", plain, None, False),
            ("ctrl-click", plain, "ctrl", True),
            ("shift-click", plain, "shift", True),
            ("alt-click", plain, "alt", False),
            ("blank target in a shadow root", '<div id="host"></div>', None, True),
            ("mail address", '<a href="mailto:ana@example.com" target="_blank">mail</a>', None, True),
        ]
        for name, link, modifier, caught in cases:
            with self.subTest(name):
                self.server.clear()
                page = self.server.add_page("/", REMOTE_PAGE.format(link=link, away=away))
                app = self.launch_url_with_env(page)
                try:
                    window = self.main_window(app)
                    self.wait_report(app, "loaded")
                    self.click_centre(window, modifier)
                    if caught:
                        self.assertEqual(self.wait_report(app, "rejection")["reason"], REFUSAL)
                        time.sleep(1)
                        self.assertEqual(self.server.requests("/away"), [])
                    else:
                        wait_until(lambda: self.server.requests("/away"), 10, "navigation to /away")
                    self.assertEqual(self.opened(), [])
                finally:
                    app.stop()

    def test_download_link_saves_nothing(self):
        self.server.add("/file.bin", Response(b"\0" * 64, "application/octet-stream"))
        page = self.server.add_page("/", REMOTE_PAGE.format(link='<a href="/file.bin" download>download</a>', away=""))
        app = self.launch_url_with_env(page)
        window = self.main_window(app)
        self.wait_report(app, "loaded")
        self.click_centre(window, None)
        time.sleep(2)
        home = Path(self.profile.env["HOME"])
        saved = [p for p in home.rglob("*") if p.is_file() and "file" in p.name]
        self.assertEqual(saved, [])
        self.assertTrue(app.running())

    def launch_url_with_env(self, url: str):
        return self.launch("--url", url, env=self.env)

    def click_centre(self, window, modifier) -> None:
        area = window.geometry()
        window.activate()
        if modifier:
            self.desktop.run(["xdotool", "keydown", modifier])
        try:
            self.desktop.run(["xdotool", "mousemove", "--window", str(window.wid), str(area.width // 2),
                              str(area.height // 2), "click", "1"])
        finally:
            if modifier:
                self.desktop.run(["xdotool", "keyup", modifier])


if __name__ == "__main__":
    main()
