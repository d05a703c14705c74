"""How the bridge's transport carries calls from a remote page: payload
encodings, the fall-back to the message channel when the ipc scheme is
blocked, and forged calls from a frame that has no key."""

import json
import re
import time

from harness import AppTestCase, main, wait_until

GREETING = "Hello, {}! You've been greeted from C++!"
BYTES_ERROR = "command greet expected a value for key name but the IPC call used a bytes payload"

# Payloads that only a page can build (buffers, maps, hooks), and what the
# call settles with. Buffers, views and arrays travel as raw bytes.
PAYLOAD_PAGE = """<!doctype html>
<html><head><script src="/harness.js"></script></head><body><script>
const CASES = {
  'ArrayBuffer of 8 MiB': ['greet', () => new ArrayBuffer(8 * 1024 * 1024)],
  'Uint8Array view': ['greet', () => new Uint8Array([110, 97, 109, 101]).subarray(1)],
  'plain array': ['greet', () => ['name', 'Ana']],
  'Map': ['greet', () => new Map([['name', 'Map']])],
  'serialization hook': ['greet', () => ({__KEEL_SERIALIZE__() { return {name: 'Hook'}; }, name: 'not me'})],
  'no payload': ['greet', () => undefined],
  'name is a number': ['greet', () => ({name: 42})],
  'name in the wrong case': ['greet', () => ({Name: 'x'})],
  'command in the wrong case': ['Greet', () => ({name: 'x'})],
  'unregistered group': ['plugin:tray|new', () => ({})],
};
window.addEventListener('load', async () => {
  const results = {};
  for (const [label, [cmd, make]] of Object.entries(CASES)) {
    try {
      results[label] = {ok: true, value: await window.__KEEL_BRIDGE__.invoke(cmd, make())};
    } catch (error) {
      results[label] = {ok: false, value: error};
    }
  }
  report({kind: 'payloads', results});
});
</script></body></html>"""

PAYLOAD_CASES = {
    "ArrayBuffer of 8 MiB": {"ok": False, "value": BYTES_ERROR},
    "Uint8Array view": {"ok": False, "value": BYTES_ERROR},
    "plain array": {"ok": False, "value": BYTES_ERROR},
    "Map": {"ok": True, "value": GREETING.format("Map")},
    "serialization hook": {"ok": True, "value": GREETING.format("Hook")},
    "no payload": {"ok": False, "value": "command greet missing required key name"},
    "name is a number": {"ok": False,
                         "value": "invalid args `name` for command `greet`: invalid type: integer `42`, "
                                  "expected a borrowed string"},
    "name in the wrong case": {"ok": False, "value": "command greet missing required key name"},
    "command in the wrong case": {"ok": False, "value": "Command Greet not found"},
    "unregistered group": {"ok": False, "value": "Command plugin:tray|new not allowed by ACL"},
}

# A name that breaks replies delivered as script source if they are not
# escaped: quotes, backslash, a closing script tag, line and paragraph
# separators, a template placeholder and a character outside the BMP.
TRICKY_NAME = "\"quote' back\\slash </script> \u2028line\u2029 ${x} \U0001F433"
LONG_NAME = "x" * 20000  # a reply well above 10,240 bytes

# The page may connect only to its own origin, so the ipc scheme is refused by
# the content-security rule. Console warnings are recorded before any call.
CSP_PAGE = """<!doctype html>
<html><head>
<meta http-equiv="Content-Security-Policy" content="connect-src 'self'">
<script>
window.warnings = [];
const warn = console.warn;
console.warn = (...args) => { window.warnings.push(args.map(String).join(' ')); warn.apply(console, args); };
window.violations = [];
document.addEventListener('securitypolicyviolation', e => window.violations.push(e.blockedURI));
</script>
<script src="/harness.js"></script></head><body><script>
const CALLS = [['greet', {name: %(tricky)s}], ['Greet', {name: 'x'}], ['greet', {name: %(long)s}]];
window.addEventListener('load', async () => {
  const results = [];
  const warningsAfter = [];
  for (const [cmd, payload] of CALLS) {
    try {
      results.push({ok: true, value: await window.__KEEL_BRIDGE__.invoke(cmd, payload)});
    } catch (error) {
      results.push({ok: false, value: error});
    }
    warningsAfter.push(window.warnings.length);
  }
  report({kind: 'fallback', results, warnings: window.warnings, warningsAfter, violations: window.violations});
});
</script></body></html>"""

FORGED_KEY = "0123456789abcdefghij"  # shaped like a real key: 20 Z85 characters

# The frame comes from another origin (localhost instead of 127.0.0.1, both on
# this server): it gets no bridge scripts and posts to the ipc scheme itself.
FORGE_FRAME = """<!doctype html>
<html><head><script src="/harness.js"></script></head><body><script>
const TIMEOUT = new Promise(resolve => setTimeout(() => resolve('pending'), 3000));
const forged = fetch('ipc://localhost/greet', {
  method: 'POST',
  headers: {'Content-Type': 'application/json', 'Keel-Callback': '1', 'Keel-Error': '2', 'Keel-Key': '%(key)s'},
  body: JSON.stringify({name: 'forged'}),
}).then(r => r.text().then(body => 'answered ' + r.status + ': ' + body), e => 'failed: ' + e);
Promise.race([forged, TIMEOUT]).then(settled => report({
  kind: 'forged', settled, hasBridge: '__KEEL_BRIDGE__' in window,
  hasChannel: !!(window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.ipc),
}));
</script></body></html>"""

FORGE_TOP = """<!doctype html>
<html><head><script src="/harness.js"></script></head><body>
<iframe src="%(frame)s"></iframe>
<script>
window.addEventListener('load', async () => {
  report({kind: 'top-greeted', value: await window.__KEEL_BRIDGE__.invoke('greet', {name: 'top'})});
});
</script></body></html>"""

Z85_RUN = re.compile(r"[0-9a-zA-Z.\-:+=^!/*?&<>()\[\]{}@%$#]{20,}")
WRONG_KEY_LINE = re.compile(r"(?i)(wrong|invalid|bad|mismatch)\w*\b.*\bkey|\bkey\b.*\b(wrong|invalid|mismatch)")


def js_string(text: str) -> str:
    """A JavaScript string literal that is safe inside an inline script."""
    return json.dumps(text).replace("</", "<\\/")


class BridgeTransportTest(AppTestCase):
    def test_payload_encodings_and_error_texts(self):
        app = self.launch_url(self.server.add_page("/", PAYLOAD_PAGE))
        results = self.wait_report(app, "payloads", timeout=40)["results"]
        for label, expected in PAYLOAD_CASES.items():
            with self.subTest(label):
                self.assertEqual(results.get(label), expected)

    def test_blocked_scheme_falls_back_to_the_message_channel_for_good(self):
        page = CSP_PAGE % {"tricky": js_string(TRICKY_NAME), "long": js_string(LONG_NAME)}
        app = self.launch_url(self.server.add_page("/", page))
        report = self.wait_report(app, "fallback")

        self.assertEqual(report["results"], [
            {"ok": True, "value": GREETING.format(TRICKY_NAME)},
            {"ok": False, "value": "Command Greet not found"},
            {"ok": True, "value": GREETING.format(LONG_NAME)},
        ])
        # The scheme was refused once (the first call); the warning about the
        # switch came then, and the later calls never tried the scheme again.
        self.assertTrue(report["violations"], "the content-security rule never refused the ipc scheme")
        self.assertTrue(all(uri.startswith("ipc") for uri in report["violations"]), report["violations"])
        self.assertEqual(report["warningsAfter"], [1, 1, 1], report["warnings"])

    def test_call_forged_from_a_frame_of_another_origin_gets_no_answer(self):
        frame = f"http://localhost:{self.server.port}/frame"
        self.server.add_page("/frame", FORGE_FRAME % {"key": FORGED_KEY})
        app = self.launch_url(self.server.add_page("/", FORGE_TOP % {"frame": frame}))

        self.assertEqual(self.wait_report(app, "top-greeted")["value"], GREETING.format("top"))
        forged = self.wait_report(app, "forged")
        self.assertFalse(forged["hasBridge"], "the bridge scripts ran in a cross-origin frame")
        self.assertFalse(forged["settled"].startswith("answered"), forged["settled"])

        # One line on standard error, naming no key: remove what the frame
        # itself sent (its origin and its made-up key), then no run of 20
        # key characters may be left.
        def wrong_key_lines():
            return [line for line in app.stderr.splitlines() if WRONG_KEY_LINE.search(line)]

        wait_until(wrong_key_lines, 5, "the wrong-key line on standard error")
        time.sleep(0.5)
        lines = wrong_key_lines()
        self.assertEqual(len(lines), 1, f"stderr:\n{app.stderr}")
        cleaned = lines[0]
        for sent in (FORGED_KEY, frame, f"http://localhost:{self.server.port}"):
            cleaned = cleaned.replace(sent, " ")
        self.assertIsNone(Z85_RUN.search(cleaned), f"a key-like text in: {lines[0]}")


if __name__ == "__main__":
    main()
