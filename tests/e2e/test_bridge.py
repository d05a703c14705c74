"""The command bridge as a remote page (the dashboard's case) meets it in the
real web view: application commands answer, plugin commands are refused."""

import json

from harness import AppTestCase, main

# (command, payload, how the page's promise settles). The page is remote:
# application commands are open to it, plugin commands are refused.
CASES = [
    ("greet", {"name": "Ana"}, {"ok": True, "value": "Hello, Ana! You've been greeted from C++!"}),
    ("greet", {"name": "<b>&</b>"}, {"ok": True, "value": "Hello, <b>&</b>! You've been greeted from C++!"}),
    ("greet", {}, {"ok": False, "value": "command greet missing required key name"}),
    ("Greet", {"name": "Ana"}, {"ok": False, "value": "Command Greet not found"}),
    ("plugin:window|title", {}, {"ok": False, "value": "Command plugin:window|title not allowed by ACL"}),
    ("plugin:opener|open_url", {"url": "https://example.com/"},
     {"ok": False, "value": "Command plugin:opener|open_url not allowed by ACL"}),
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
        page = BRIDGE_PAGE % json.dumps([[command, payload] for command, payload, _ in CASES])
        app = self.launch_url(self.server.add_page("/", page))
        report = self.wait_report(app, "bridge")

        self.assertIs(report["shellFlag"], True)
        self.assertEqual(report["metadata"], {"currentWindow": {"label": "main"}, "currentWebview": {"label": "main"}})
        self.assertEqual(len(report["results"]), len(CASES))
        for (command, payload, expected), result in zip(CASES, report["results"]):
            with self.subTest(command=command, payload=payload):
                self.assertEqual(result, expected)


if __name__ == "__main__":
    main()
