"""The executable users run: it opens its window on the dashboard address,
survives having no network, and ends with status 0 when closed."""

import time

from harness import AppTestCase, main, options, wait_until


class ShippedAppTest(AppTestCase):
    def test_opens_the_dashboard_window_without_network_and_closes_with_status_0(self):
        # The page server stands in as the proxy for every outside host: it
        # records the attempt to reach the dashboard and refuses it, so the
        # app runs as with no network, and nothing leaves this machine.
        if not options.shipped:
            self.skipTest("no shipped executable given (--shipped)")
        app = self.launch(executable=options.shipped)
        window = self.main_window(app)
        wait_until(lambda: any(r.method == "CONNECT" and r.path == "app.marltide.com:443"
                               for r in self.server.requests()),
                   20, "the dashboard request (CONNECT app.marltide.com:443)")
        # Give the failed load time to be handled; the app must still be up.
        time.sleep(1)
        self.assertTrue(app.running(), f"the app died after the failed load; stderr:\n{app.stderr}")
        self.assertEqual(window.title(), "MarlTide")
        self.snapshot("dashboard-unreachable")

        window.request_close()
        self.assert_exits(app, 0)
        self.assertNotIn("fatal error", app.stderr)


if __name__ == "__main__":
    main()
