"""What the web view shows to pages and servers: its user agent on every
request, navigation in place to other origins, and no new windows."""

import time

from harness import AppTestCase, PageServer, Response, main, visible_windows

USER_AGENT = "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 MarlTideDesktop/1.0"

# A page with one subresource of each kind and a scripted request.
SUBRESOURCE_PAGE = """<!doctype html>
<html><head>
<link rel="stylesheet" href="/ua/style.css">
<script src="/harness.js"></script>
<script src="/ua/script.js"></script>
</head><body><img src="/ua/image.svg" alt="">
<script>
window.addEventListener('load', async () => {
  const fetched = await fetch('/ua/fetched').then(r => r.text());
  report({kind: 'ua', userAgent: navigator.userAgent, fetched, script: window.scriptRan === true});
});
</script></body></html>"""

# A link that covers the whole page, so a click anywhere follows it.
LINK_PAGE = """<!doctype html>
<html><head><script src="/harness.js"></script></head><body>
<a id="away" href="{href}" style="position:fixed;inset:0;display:block;background:#cde">to another origin</a>
<script>window.addEventListener('load', () => report({{kind: 'loaded'}}));</script>
</body></html>"""

ARRIVAL_PAGE = """<!doctype html>
<html><head><script src="/harness.js"></script></head><body><p>arrived</p>
<script>window.addEventListener('load', () => report({kind: 'arrived', userAgent: navigator.userAgent}));</script>
</body></html>"""

# Left half: a link with a blank target; right half: a button that opens a
# window from script. Both are clicked for real, so the requests carry a user
# gesture and no popup blocker can be what stops them.
OPENER_PAGE = """<!doctype html>
<html><head>
<script>
  // A link handler may refuse the blank-target link with a rejection that
  // nobody handles; that is not this page's failure.
  window.addEventListener('unhandledrejection', e => { e.preventDefault(); e.stopImmediatePropagation(); });
</script>
<script src="/harness.js"></script>
<style>.half { position: fixed; top: 0; bottom: 0; width: 50%; border: 0; margin: 0; }</style>
</head><body>
<a class="half" style="left: 0; background: #cde" href="/popup/link" target="_blank">new window (link)</a>
<button class="half" style="right: 0; background: #edc"
        onclick="report({kind: 'opened', returnedWindow: window.open('/popup/script') !== null})">
  new window (script)</button>
<script>window.addEventListener('load', () => report({kind: 'loaded'}));</script>
</body></html>"""


class WebViewTest(AppTestCase):
    def test_user_agent_on_page_subresources_fetch_and_navigator(self):
        self.server.add("/ua/style.css", Response("body { color: #123; }", "text/css"))
        self.server.add("/ua/script.js", Response("window.scriptRan = true;", "text/javascript"))
        self.server.add("/ua/image.svg", Response('<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>',
                                                  "image/svg+xml"))
        self.server.add("/ua/fetched", Response("fetched", "text/plain"))
        app = self.launch_url(self.server.add_page("/ua/", SUBRESOURCE_PAGE))
        report = self.wait_report(app, "ua")
        self.assertEqual(report["userAgent"], USER_AGENT)
        self.assertEqual((report["fetched"], report["script"]), ("fetched", True))

        for route in ["/ua/", "/ua/style.css", "/harness.js", "/ua/script.js", "/ua/image.svg", "/ua/fetched",
                      "/report"]:
            with self.subTest(route=route):
                requests = self.server.requests(route)
                self.assertTrue(requests, f"{route} was never requested")
                self.assertEqual({r.header("User-Agent") for r in requests}, {USER_AGENT})

    def test_link_to_another_origin_opens_in_the_same_window(self):
        with PageServer() as other:
            target = other.add_page("/arrival", ARRIVAL_PAGE)
            app = self.launch_url(self.server.add_page("/", LINK_PAGE.format(href=target)))
            window = self.main_window(app)
            self.wait_report(app, "loaded")
            geometry = window.geometry()
            window.click(geometry.width // 2, geometry.height // 2)

            arrived = other.wait_report(20, "arrived", alive=app.running).value
            self.assertEqual(arrived["userAgent"], USER_AGENT)
            self.assertEqual(other.requests("/arrival")[0].header("User-Agent"), USER_AGENT)
            self.assertEqual([w.wid for w in visible_windows(self.desktop, app.pid)], [window.wid])
            self.assertEqual(window.title(), "MarlTide")

    def test_requests_for_new_windows_open_nothing(self):
        app = self.launch_url(self.server.add_page("/", OPENER_PAGE))
        window = self.main_window(app)
        self.wait_report(app, "loaded")
        geometry = window.geometry()
        window.click(geometry.width // 4, geometry.height // 2)
        window.click(geometry.width * 3 // 4, geometry.height // 2)
        self.assertFalse(self.wait_report(app, "opened")["returnedWindow"])
        # Give a new window, had one been made, the time to load and map.
        time.sleep(1.5)
        self.assertEqual([w.wid for w in visible_windows(self.desktop, app.pid)], [window.wid])
        self.assertEqual([r.path for r in self.server.requests() if r.path.startswith("/popup")], [])
        self.assertTrue(app.running())


if __name__ == "__main__":
    main()
