#!/usr/bin/env python3
"""Bridge page benchmark: MarlTide against a bare WebKitGTK window that has
only a custom scheme and a script message handler (bare_scheme).

Measured in a page, each in a fresh process and a fresh home on a private
Xvfb desktop, N runs (medians reported):
(a) sequential `greet` round trips per second over the scheme;
(b) the same over the WebKit message channel (MarlTide: a page whose CSP
    blocks `ipc:`, so the bridge falls back to the channel);
(d) MarlTide only: an 8 MiB ArrayBuffer sent to `greet`; it is refused with
    the bytes-payload error after the native side has read the body, so the
    round trip times the transfer; reported as MB/s;
(e) the start page: time from navigation start to `load` of
    keel://localhost/, read with performance.now() by an injected page script;
    the bare window serves the same built files, uncompressed, from its own
    `keel` scheme.
Goals: (a) at least 0.9x the bare window's rate, (e) at most 1.05x its time.
"""

from __future__ import annotations

import argparse
import json
import shutil
import statistics
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "e2e"))

from harness import AppProcess, Desktop, PageServer, Profile  # noqa: E402
from harness import processes  # noqa: E402

DURATION_MS = 3000
PAYLOAD_BYTES = 8 * 1024 * 1024
RATE_GOAL = 0.9
LOAD_GOAL = 1.05
TIMEOUT = 60.0

# Shared page code: `roundTrip()` is defined per page; `report()` posts to the
# server (same origin as the page, so a `connect-src 'self'` policy allows it).
COMMON = """
function report(value) {
  return fetch('/report', {method: 'POST', body: JSON.stringify(value)});
}
async function rate(roundTrip) {
  for (let i = 0; i < 20; i++) await roundTrip();  // warm-up, not counted
  const start = performance.now();
  let count = 0;
  while (performance.now() - start < %(duration)d) {
    const answer = await roundTrip();
    if (answer !== EXPECTED) throw new Error('unexpected answer: ' + JSON.stringify(answer));
    count++;
  }
  return count / ((performance.now() - start) / 1000);
}
window.addEventListener('error', e => report({kind: 'page-error', message: String(e.message)}));
window.addEventListener('unhandledrejection', e => report({kind: 'page-error', message: String(e.reason)}));
""" % {"duration": DURATION_MS}

APP_SCHEME = """
const EXPECTED = "Hello, Ana! You've been greeted from C++!";
const roundTrip = () => window.__KEEL_BRIDGE__.invoke('greet', {name: 'Ana'});
window.addEventListener('load', () => setTimeout(async () => {
  const perSecond = await rate(roundTrip);
  const bytes = new Uint8Array(%(size)d);
  for (let i = 0; i < bytes.length; i += 4096) bytes[i] = i & 0xff;
  const start = performance.now();
  let error = null;
  try {
    await window.__KEEL_BRIDGE__.invoke('greet', bytes.buffer);
  } catch (e) {
    error = String(e && e.message || e);
  }
  const ms = performance.now() - start;
  await report({kind: 'result', perSecond, bytesMs: ms, bytesError: error});
}, 0));
""" % {"size": PAYLOAD_BYTES}

APP_CHANNEL = """
const EXPECTED = "Hello, Ana! You've been greeted from C++!";
const roundTrip = () => window.__KEEL_BRIDGE__.invoke('greet', {name: 'Ana'});
window.addEventListener('load', () => setTimeout(async () => {
  await report({kind: 'result', perSecond: await rate(roundTrip)});
}, 0));
"""

BARE_SCHEME = """
const EXPECTED = 'hello';
const roundTrip = () => fetch('ipc://localhost/greet', {method: 'POST', body: '{"name":"Ana"}'}).then(r => r.json());
window.addEventListener('load', () => setTimeout(async () => {
  await report({kind: 'result', perSecond: await rate(roundTrip)});
}, 0));
"""

BARE_CHANNEL = """
const EXPECTED = 'hello';
let pending = null;
window.__bare_reply = value => { const resolve = pending; pending = null; resolve(value); };
const roundTrip = () => new Promise(resolve => {
  pending = resolve;
  window.webkit.messageHandlers.ipc.postMessage(JSON.stringify({cmd: 'greet', payload: {name: 'Ana'}}));
});
window.addEventListener('load', () => setTimeout(async () => {
  await report({kind: 'result', perSecond: await rate(roundTrip)});
}, 0));
"""

CSP_META = """<meta http-equiv="Content-Security-Policy" content="connect-src 'self'">"""


def page(title: str, script: str, head: str = "") -> str:
    return (f"<!doctype html><html><head><title>{title}</title>{head}</head>"
            f"<body><h1>{title}</h1><script>{COMMON}{script}</script></body></html>")


# Injected at document start into the start page; reports the time from
# navigation start to `load` (the handler runs at the load event).
LOAD_SCRIPT = """
(() => {
  if (location.protocol !== 'keel:') return;
  window.addEventListener('load', () => {
    const ms = performance.now();
    fetch(%(report)s, {method: 'POST', body: JSON.stringify({kind: 'load', ms, url: location.href})});
  });
})();
"""


def run_once(argv: list[str], desktop: Desktop, server: PageServer, scratch: Path, kind: str) -> dict:
    server.clear()
    root = Path(tempfile.mkdtemp(dir=scratch))
    app = AppProcess(argv, desktop, Profile(root / "profile"), root / "logs", server.proxy_env())
    try:
        try:
            return server.wait_report(TIMEOUT, kind, alive=app.running).value
        except (TimeoutError, RuntimeError) as e:
            raise RuntimeError(f"{' '.join(argv)}: {e}\nstderr:\n{app.stderr}") from None
    finally:
        app.stop()
        shutil.rmtree(root, ignore_errors=True)


def median(values: list[float]) -> float:
    return statistics.median(values)


def runs(values: list[float], fmt: str) -> str:
    return ", ".join(format(v, fmt) for v in values)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--app", required=True, help="marltide-e2e (takes --url and --page-script)")
    parser.add_argument("--bare", required=True, help="bare_scheme ([--serve-dir DIR] [--page-script FILE] URL)")
    parser.add_argument("--dist", required=True, help="the built start page files (index.html, assets/)")
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()

    app = str(Path(args.app).resolve())
    bare = str(Path(args.bare).resolve())
    dist = Path(args.dist).resolve()
    if not (dist / "index.html").is_file():
        parser.error(f"no index.html in {dist}")

    rates: dict[str, list[float]] = {k: [] for k in ("app-scheme", "app-channel", "bare-scheme", "bare-channel")}
    loads: dict[str, list[float]] = {"app": [], "bare": []}
    bytes_ms: list[float] = []
    bytes_errors: list[str | None] = []
    scratch = Path(tempfile.mkdtemp(prefix="marltide-bench-"))
    try:
        with Desktop.start() as desktop, PageServer() as server:
            urls = {
                "app-scheme": server.add_page("/app-scheme", page("MarlTide scheme", APP_SCHEME)),
                "app-channel": server.add_page("/app-channel", page("MarlTide channel", APP_CHANNEL, CSP_META)),
                "bare-scheme": server.add_page("/bare-scheme", page("bare scheme", BARE_SCHEME)),
                "bare-channel": server.add_page("/bare-channel", page("bare channel", BARE_CHANNEL)),
            }
            load_script = scratch / "load.js"
            load_script.write_text(LOAD_SCRIPT % {"report": json.dumps(server.url("/report"))})
            argv = {
                "app-scheme": [app, "--url", urls["app-scheme"]],
                "app-channel": [app, "--url", urls["app-channel"]],
                "bare-scheme": [bare, urls["bare-scheme"]],
                "bare-channel": [bare, urls["bare-channel"]],
            }
            load_argv = {
                "app": [app, "--url", "keel://localhost/", "--page-script", str(load_script)],
                "bare": [bare, "--serve-dir", str(dist), "--page-script", str(load_script), "keel://localhost/"],
            }
            for name in load_argv:  # warm-up: fill the disk cache, not counted
                run_once(load_argv[name], desktop, server, scratch, "load")
            for run in range(args.runs):
                for name in rates:
                    value = run_once(argv[name], desktop, server, scratch, "result")
                    rates[name].append(float(value["perSecond"]))
                    if name == "app-scheme":
                        bytes_ms.append(float(value["bytesMs"]))
                        bytes_errors.append(value.get("bytesError"))
                for name in loads:
                    loads[name].append(float(run_once(load_argv[name], desktop, server, scratch, "load")["ms"]))
                print(f"run {run + 1}/{args.runs} done", file=sys.stderr)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
        processes.sweep()

    print(f"medians of {args.runs} runs (Xvfb, no GPU; round trips measured for {DURATION_MS / 1000:.0f} s each):")
    print(f"{'measurement':<34}{'MarlTide':>12}{'bare':>12}{'ratio':>9}  goal")
    verdicts = []
    for label, key, goal in (("(a) greet over the scheme, /s", "scheme", RATE_GOAL),
                             ("(b) greet over the channel, /s", "channel", None)):
        a, b = median(rates[f"app-{key}"]), median(rates[f"bare-{key}"])
        ratio = a / b
        verdict = ""
        if goal is not None:
            verdict = f">= {goal}x: {'met' if ratio >= goal else 'NOT met'}"
            verdicts.append(ratio >= goal)
        print(f"{label:<34}{a:>12.0f}{b:>12.0f}{ratio:>8.3f}x  {verdict}")
    a, b = median(loads["app"]), median(loads["bare"])
    ratio = a / b
    verdicts.append(ratio <= LOAD_GOAL)
    print(f"{'(e) start page to load, ms':<34}{a:>12.1f}{b:>12.1f}{ratio:>8.3f}x  "
          f"<= {LOAD_GOAL}x: {'met' if ratio <= LOAD_GOAL else 'NOT met'}")
    mb_s = [PAYLOAD_BYTES / 1e6 / (ms / 1000) for ms in bytes_ms]
    print(f"(d) 8 MiB ArrayBuffer to greet: {median(bytes_ms):.1f} ms, {median(mb_s):.1f} MB/s "
          f"(runs: {runs(bytes_ms, '.1f')} ms)")
    print(f"    answer: {bytes_errors[-1]!r}")
    print("runs:")
    for name, values in rates.items():
        print(f"  {name:<13} {runs(values, '.0f')} /s")
    for name, values in loads.items():
        print(f"  load {name:<8} {runs(values, '.1f')} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
