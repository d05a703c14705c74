"""The embedded start page in the main window: its content, the greeting
form driven by real typing, and its light and dark looks."""

import time

from harness import AppTestCase, main, wait_until
from harness.local_page import START_PAGE, write_local_page_script

GREETING = "Hello, {}! You've been greeted from C++!"

# Reports the document once loaded, then every change of the reply
# paragraph. `loadId` is new for each document, so a reload shows.
PAGE_PROBE = """
const loadId = Math.random();
window.addEventListener('load', () => {
  const one = (selector) => document.querySelector(selector);
  const message = one('#greet-msg');
  new MutationObserver(() => report({
    kind: 'reply', loadId, text: message.textContent, elements: message.querySelectorAll('*').length,
  })).observe(message, {childList: true, characterData: true, subtree: true});
  const input = one('#greet-input');
  input.focus();
  report({
    kind: 'start', loadId, title: document.title, lang: document.documentElement.lang,
    heading: one('h1').textContent.trim(),
    links: [...document.querySelectorAll('.row a')].map(a => ({
      href: a.href, target: a.target, logo: a.querySelector('img.logo')?.className || null,
      alt: a.querySelector('img')?.alt || null,
    })),
    placeholder: input.placeholder, button: one('#greet-form button').textContent.trim(),
    reply: message.textContent, focused: document.activeElement === input,
    dark: matchMedia('(prefers-color-scheme: dark)').matches,
    background: getComputedStyle(document.documentElement).backgroundColor,
  });
});
"""


class StartPageTest(AppTestCase):
    def launch_start_page(self, env=None):
        script = write_local_page_script(self.server, PAGE_PROBE, self.profile.root / "page-script.js")
        app = self.launch("--url", START_PAGE, "--page-script", str(script), env=env)
        window = self.main_window(app)
        return app, window, self.wait_report(app, "start")

    def snapshot_painted(self, window, name: str) -> None:
        """Saves a screenshot once the window shows more than a flat page: a
        fresh profile's first paint of text and logos can take seconds."""
        path = self.artifacts / f"{name}.png"

        def painted() -> bool:
            self.desktop.screenshot(path)
            area = window.geometry()
            below_menu_bar = 40
            crop = f"{area.width}x{area.height - below_menu_bar}+{area.x}+{area.y + below_menu_bar}"
            colours = self.desktop.run(["convert", str(path), "-crop", crop, "-format", "%k", "info:"])
            return int(colours) > 100

        wait_until(painted, 15, f"the page to paint ({name})", interval=0.5)

    def type_and_submit(self, window, text: str, erase: int = 0) -> None:
        window.activate()
        if erase:
            self.desktop.run(["xdotool", "key", "--repeat", str(erase), "BackSpace"])
        self.desktop.run(["xdotool", "type", "--delay", "15", text])
        self.desktop.run(["xdotool", "key", "Return"])

    def test_content_and_greeting_by_typing(self):
        app, window, start = self.launch_start_page()
        self.assertEqual((start["title"], start["lang"], start["heading"]), ("Keel App", "en", "Welcome to Keel"))
        self.assertEqual([link["target"] for link in start["links"]], ["_blank"] * 3)
        self.assertTrue(all(link["href"].startswith("https://") for link in start["links"]), start["links"])
        self.assertEqual([link["logo"] for link in start["links"]],
                         ["logo buildtool", "logo windowshell", "logo scriptlang"])
        self.assertTrue(start["links"][1]["href"].startswith("https://keel.marltide.com"), start["links"][1])
        self.assertEqual(start["links"][1]["alt"], "Keel logo")
        self.assertEqual((start["placeholder"], start["button"], start["reply"]), ("Enter a name...", "Greet", ""))
        self.assertFalse(start["dark"])
        self.assertEqual(start["background"], "rgb(246, 246, 246)")
        self.assertTrue(start["focused"])
        self.snapshot_painted(window, "light")

        # Enter submits; the reply replaces the paragraph's text in the same
        # document, and markup in the name stays text.
        names = ["Ana", "<b>bold</b> & <img src=x onerror=alert(1)>"]
        previous = ""
        for name in names:
            with self.subTest(name=name):
                self.type_and_submit(window, name, erase=len(previous))
                reply = self.wait_report(app, "reply")
                self.assertEqual(reply["text"], GREETING.format(name))
                self.assertEqual(reply["elements"], 0)
                self.assertEqual(reply["loadId"], start["loadId"], "the page reloaded")
                previous = name
        time.sleep(0.5)  # the reply's repaint
        self.snapshot("greeted")

    def test_dark_colour_scheme(self):
        app, window, start = self.launch_start_page(env={"GTK_THEME": "Adwaita:dark"})
        if not start["dark"]:
            self.skipTest("the web view does not report a dark colour scheme under GTK_THEME=Adwaita:dark")
        self.assertEqual(start["background"], "rgb(47, 47, 47)")
        self.type_and_submit(window, "Nox")
        self.assertEqual(self.wait_report(app, "reply")["text"], GREETING.format("Nox"))
        self.snapshot_painted(window, "dark")


if __name__ == "__main__":
    main()
