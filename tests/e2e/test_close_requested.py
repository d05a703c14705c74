"""A local page that listens for the close request keeps the window open and
is told; without a listener the close goes through (see test_exit)."""

import time

from harness import AppTestCase, main
from harness.local_page import START_PAGE, write_local_page_script

LISTEN_FOR_CLOSE = """
window.addEventListener('load', async () => {
  await window.__KEEL__.event.listen('keel://close-requested', (event) => {
    report({kind: 'close-requested', event: event.event});
  });
  report({kind: 'listening'});
});
"""


class CloseRequestedTest(AppTestCase):
    def test_listening_page_keeps_the_window_and_hears_the_request(self):
        script = write_local_page_script(self.server, LISTEN_FOR_CLOSE, self.profile.root / "close.js")
        app = self.launch("--url", START_PAGE, "--page-script", str(script))
        try:
            window = self.main_window(app)
            self.wait_report(app, "listening")
            window.request_close()
            self.assertEqual(self.wait_report(app, "close-requested")["event"], "keel://close-requested")
            # The page decides: the window stays and the app keeps running.
            time.sleep(1.5)
            self.assertTrue(app.running(), f"the app ended; stderr:\n{app.stderr}")
            self.assertIsNotNone(self.main_window(app, timeout=5))
        finally:
            app.stop()


if __name__ == "__main__":
    main()
