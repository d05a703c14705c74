"""Website data survives a restart: what a page stores in one run (cookies
from a header and from script, local storage) it finds again in the next."""

from pathlib import Path

from harness import AppTestCase, main, options

STATE_PAGE = """<!doctype html>
<html><head><script src="/harness.js"></script></head><body><script>
window.addEventListener('load', () => {
  const read = () => ({cookie: document.cookie, stored: localStorage.getItem('marltide-e2e')});
  const before = read();
  document.cookie = 'script_cookie=from-script; max-age=86400; path=/';
  localStorage.setItem('marltide-e2e', 'kept');
  report({kind: 'state', before, after: read()});
});
</script></body></html>"""

HEADER_COOKIE = ("Set-Cookie", "header_cookie=from-header; Max-Age=86400; Path=/")


def cookies(text):
    return dict(part.strip().split("=", 1) for part in text.split(";") if "=" in part)


class PersistenceTest(AppTestCase):
    def run_once(self):
        """One run of the app on the page; returns the page's report once the
        user has closed the window and the app has exited."""
        # Same server, same origin in both runs: local storage is per origin.
        app = self.launch_url(self.server.url("/state"))
        window = self.main_window(app)
        report = self.wait_report(app, "state")
        window.request_close()
        self.assert_exits(app, 0)
        return report

    def test_cookies_and_local_storage_survive_a_restart(self):
        self.server.add_page("/state", STATE_PAGE, headers=[HEADER_COOKIE])
        expected = {"script_cookie": "from-script", "header_cookie": "from-header"}

        first = self.run_once()
        # A fresh profile: the browser sent no cookie and nothing was stored.
        # (The header cookie is set by this very response, so the page does
        # see that one already.)
        self.assertIsNone(self.server.requests("/state")[0].header("Cookie"))
        self.assertEqual(cookies(first["before"]["cookie"]), {"header_cookie": "from-header"})
        self.assertIsNone(first["before"]["stored"])
        self.assertEqual(cookies(first["after"]["cookie"]), expected)

        # The data lives in the folders named after the application id, not
        # in the web engine's default ones named after the executable, so the
        # shipped and the test build share it.
        for home in (self.profile.data_home, self.profile.cache_home):
            with self.subTest(home=home.name):
                app_dir = home / "com.marltide.app"
                self.assertTrue(app_dir.is_dir() and any(app_dir.iterdir()), f"nothing in {app_dir}")
                self.assertNotIn(Path(options.app).name, [p.name for p in home.iterdir()])

        self.server.clear()
        second = self.run_once()
        self.assertEqual(cookies(second["before"]["cookie"]), expected)
        self.assertEqual(second["before"]["stored"], "kept")
        self.assertEqual(cookies(self.server.requests("/state")[0].header("Cookie") or ""), expected)


if __name__ == "__main__":
    main()
