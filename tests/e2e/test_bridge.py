"""The command bridge as a remote page (the dashboard's case) meets it in the
real web view: application commands answer, plugin commands are refused."""

import json

from harness import AppTestCase, main

# Each call is made through the page API and settles into {ok, value}.
CALLS = [
    ("greet", {"name": "Ana"}),
    ("greet", {"name": "<b>&</b>"}),
    ("greet", {}),
    ("Greet", {"name": "Ana"}),
    ("plugin:window|title", {}),
    ("plugin:opener|open_url", {"url": "https://example.com/"}),
]

BRIDGE_PAGE = """<!doctype html>
<html><head><script src="/harness.js"></script></head><body><script>
window.addEventListener('load', async () => {
  const bridge = window.__KEEL_BRIDGE__;
  const results = [];
  for (const [cmd, payload] of %s) {
    try {
      results.push({ok: true, value: await bridge.invoke(cmd, payload)});
    } catch (error) {
      results.push({ok: false, value: error});
    }
  }
  report({kind: 'bridge', shellFlag: window.isKeel, metadata: bridge.metadata, results});
});
</script></body></html>"""


class RemotePageBridgeTest(AppTestCase):
    def test_remote_page_may_greet_but_not_call_plugins(self):
        page = BRIDGE_PAGE % json.dumps([list(call) for call in CALLS])
        app = self.launch_url(self.server.add_page("/", page))
        report = self.wait_report(app, "bridge")

        self.assertIs(report["shellFlag"], True)
        self.assertEqual(report["metadata"], {"currentWindow": {"label": "main"}, "currentWebview": {"label": "main"}})
        expected = [
            {"ok": True, "value": "Hello, Ana! You've been greeted from C++!"},
            {"ok": True, "value": "Hello, <b>&</b>! You've been greeted from C++!"},
            {"ok": False, "value": "command greet missing required key name"},
            {"ok": False, "value": "Command Greet not found"},
            {"ok": False, "value": "Command plugin:window|title not allowed by ACL"},
            {"ok": False, "value": "Command plugin:opener|open_url not allowed by ACL"},
        ]
        for call, result, wanted in zip(CALLS, report["results"], expected):
            with self.subTest(call=call):
                self.assertEqual(result, wanted)
        self.assertEqual(len(report["results"]), len(CALLS))
        # No call here carries a wrong key, so nothing is written to stderr.
        self.assertEqual(app.stderr.strip(), "")


if __name__ == "__main__":
    main()
