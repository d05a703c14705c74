"""How the app ends: status 0 when the user closes its window or quits, 101
with one fatal report when its context cannot be created."""

from harness import AppTestCase, main

# A page with a focused text field, so that keys are typed into the page as
# they would be while the user works in it.
TYPING_PAGE = """<!doctype html>
<html><head><script src="/harness.js"></script></head>
<body><input id="field" autofocus><script>
window.addEventListener('load', () => {
  document.getElementById('field').focus();
  report({kind: 'loaded', focused: document.activeElement.id});
});
</script></body></html>"""


class ExitTest(AppTestCase):
    def test_closing_like_a_user_ends_with_status_0(self):
        url = self.server.add_page("/", TYPING_PAGE)
        closers = {
            # The close button: the window manager sends WM_DELETE_WINDOW.
            "close request from the window manager": lambda window: window.request_close(),
            "Close Window shortcut": lambda window: window.key("ctrl+w"),
            "Quit shortcut": lambda window: window.key("ctrl+q"),
        }
        for name, close in closers.items():
            with self.subTest(name):
                app = self.launch_url(url)
                try:
                    window = self.main_window(app)
                    self.assertEqual(self.wait_report(app, "loaded")["focused"], "field")
                    close(window)
                    self.assert_exits(app, 0)
                    self.assertNotIn("fatal error", app.stderr)
                finally:
                    app.stop()

    def test_context_failure_reports_once_and_ends_with_status_101(self):
        url = self.server.add_page("/", TYPING_PAGE)
        app = self.launch("--fail-context", "--url", url)
        self.assert_exits(app, 101)

        # The context thread's own report, then one line from the main thread
        # saying what failed, and nothing more: no second fatal report.
        lines = app.stderr.splitlines()
        self.assertEqual(len(lines), 2, f"stderr:\n{app.stderr}")
        self.assertRegex(lines[0], r"^fatal error in thread 'app-context': \S")
        self.assertNotRegex(lines[1], r"^fatal error")
        self.assertRegex(lines[1], r"(?i)context")
        self.assertEqual(app.stdout, "")
        # It stopped before any window could load the page.
        self.assertEqual([r.path for r in self.server.requests()], [])


if __name__ == "__main__":
    main()
