#!/usr/bin/env python3
"""Page API benchmark: how long the page API scripts take to parse and run in
a page, i.e. what every page the shell shows pays for `__KEEL__` before its
own scripts run.

The built scripts (page API, then the dialog and opener members) run in a
bare WebKitGTK window (bench/startup's bare_webview), in fresh same-origin
frames, as inline scripts: the first run in the web process (cold: nothing
compiled yet) and then batches of warm runs, each in a frame of its own, as
the next pages the shell shows get them. Modules are made on first use, so
warm runs are also timed with every module touched. WebKit's performance.now() is coarse
(about 1 ms), so warm runs are timed in batches and an empty script's batch
is subtracted. Reports the scripts' sizes and the medians over N processes.
"""

from __future__ import annotations

import argparse
import shutil
import statistics
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "e2e"))

from harness import AppProcess, Desktop, PageServer, Profile  # noqa: E402
from harness import processes  # noqa: E402
from harness.server import Response  # noqa: E402

SCRIPTS = ["page-api.js", "dialog-api.js", "opener-api.js"]
BATCH = 40
BATCHES = 5
TIMEOUT = 60.0

PAGE = """<!doctype html>
<html><head><title>page API benchmark</title></head><body><script>
const BATCH = %(batch)d, BATCHES = %(batches)d;
const report = (value) => fetch('/report', {method: 'POST', body: JSON.stringify(value)});
const frame = () => new Promise((resolve) => {
  const f = document.createElement('iframe');
  f.srcdoc = '<!doctype html><title>f</title>';
  f.onload = () => resolve(f);
  document.body.appendChild(f);
});
const frames = async (n) => { const list = []; for (let i = 0; i < n; i++) list.push(await frame()); return list; };
const run = (f, text, touch) => {
  const s = f.contentDocument.createElement('script');
  s.text = text;
  f.contentDocument.head.appendChild(s);
  // Modules are made on first use: touching every one makes them all.
  const api = f.contentWindow.__KEEL__;
  if (touch && api) for (const name of Object.keys(api)) void api[name];
};
const installed = (f) => {
  const api = f.contentWindow.__KEEL__;
  return !!(api && api.core && api.event && api.menu && api.dialog && api.opener);
};
// Milliseconds for one run of text per frame, timed over a batch of frames.
const batch = async (text, touch) => {
  const list = await frames(BATCH);
  const start = performance.now();
  for (const f of list) run(f, text, touch);
  const ms = (performance.now() - start) / BATCH;
  const ok = text === '' || list.every(installed);
  list.forEach((f) => f.remove());
  if (!ok) throw new Error('the page API was not installed');
  return ms;
};
window.addEventListener('load', async () => {
  try {
    const texts = await Promise.all(%(scripts)s.map((n) => fetch('/scripts/' + n).then((r) => r.text())));
    const all = texts.join('\\n;\\n');
    const [first] = await frames(1);
    const coldStart = performance.now();
    run(first, all, false);
    const cold = performance.now() - coldStart;
    if (!installed(first)) throw new Error('the page API was not installed');
    const warm = [], used = [], empty = [];
    for (let i = 0; i < BATCHES; i++) {
      warm.push(await batch(all, false));
      used.push(await batch(all, true));
      empty.push(await batch('', false));
    }
    report({kind: 'result', cold, warm, used, empty});
  } catch (e) {
    report({kind: 'page-error', message: String(e)});
  }
});
</script></body></html>"""


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bare", required=True, help="bare_webview (URL)")
    parser.add_argument("--scripts", required=True, help="the folder of the built page scripts")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()

    folder = Path(args.scripts)
    sizes = {name: (folder / name).stat().st_size for name in SCRIPTS}
    colds: list[float] = []
    warms: list[float] = []
    useds: list[float] = []
    scratch = Path(tempfile.mkdtemp(prefix="marltide-bench-"))
    try:
        with Desktop.start() as desktop, PageServer() as server:
            for name in SCRIPTS:
                server.add("/scripts/" + name, Response((folder / name).read_text(), "text/javascript"))
            page = PAGE % {"batch": BATCH, "batches": BATCHES, "scripts": repr(SCRIPTS)}
            url = server.add_page("/", page)
            for run in range(args.runs):
                server.clear()
                root = Path(tempfile.mkdtemp(dir=scratch))
                app = AppProcess([str(Path(args.bare).resolve()), url], desktop, Profile(root / "profile"),
                                 root / "logs", server.proxy_env())
                try:
                    result = server.wait_report(TIMEOUT, "result", alive=app.running).value
                finally:
                    app.stop()
                colds.append(result["cold"])
                # Each batch less the empty script's batch next to it.
                warms.append(statistics.median(w - e for w, e in zip(result["warm"], result["empty"])))
                useds.append(statistics.median(u - e for u, e in zip(result["used"], result["empty"])))
                print(f"run {run + 1}/{args.runs} done", file=sys.stderr)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
        processes.sweep()

    total = sum(sizes.values())
    print("page API scripts: " + ", ".join(f"{name} {size} B" for name, size in sizes.items())
          + f"; together {total / 1024:.1f} KiB")
    print(f"parse and run, medians of {args.runs} processes (Xvfb, no GPU):")
    print(f"  first page of a web process {statistics.median(colds):6.2f} ms  "
          f"(runs: {', '.join(f'{c:.1f}' for c in colds)}; timer resolution about 1 ms)")
    print(f"  every further page          {statistics.median(warms):6.3f} ms  "
          f"(runs: {', '.join(f'{w:.3f}' for w in warms)}; batches of {BATCH})")
    print(f"  ... with every module made    {statistics.median(useds):6.3f} ms  "
          f"(runs: {', '.join(f'{u:.3f}' for u in useds)}; a page that uses them all)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
