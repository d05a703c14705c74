#!/usr/bin/env python3
"""Startup benchmark: MarlTide against a bare WebKitGTK window.

For each program, N runs (alternating, after one unmeasured warm-up each) on
a private Xvfb desktop, each in a fresh home:
- time from process start to the page's onload, taken when the page's
  onload POST reaches the loopback server;
- peak PSS of the whole process tree (the program and its descendants: web,
  network and sandbox processes), sampled every 50 ms from start until one
  second after onload.
Prints the medians, the time ratio and the memory difference. The goal for
MarlTide is at most 1.05x the bare window's time and at most +5 MiB. The bare
window is also run with the web-process sandbox on, for reference.
"""

from __future__ import annotations

import argparse
import shutil
import statistics
import sys
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "e2e"))

from harness import AppProcess, Desktop, PageServer, Profile  # noqa: E402
from harness import processes  # noqa: E402

TIME_GOAL = 1.05
MEMORY_GOAL_MIB = 5.0
SAMPLE_INTERVAL = 0.05
AFTER_ONLOAD = 1.0

PAGE = """<!doctype html>
<html><head><title>startup</title></head>
<body onload="fetch('/report', {method: 'POST', body: JSON.stringify({kind: 'onload'})})">
<h1>Startup benchmark</h1><p>A small page; the time that counts is the shell's.</p>
</body></html>"""


@dataclass
class Sample:
    onload_ms: float
    peak_pss_mib: float
    tree: dict[str, int]  # process name -> PSS in KiB, at the peak


def measure_once(argv: list[str], desktop: Desktop, server: PageServer, scratch: Path) -> Sample:
    server.clear()
    root = Path(tempfile.mkdtemp(dir=scratch))
    app = AppProcess(argv, desktop, Profile(root / "profile"), root / "logs", server.proxy_env())
    try:
        peak_kib = 0
        peak_tree: dict[str, int] = {}
        onload_at: float | None = None
        stop_at = app.started + 60
        while time.monotonic() < stop_at:
            if not app.running():
                raise RuntimeError(f"{argv[0]} exited with status {app.returncode}:\n{app.stderr}")
            tree = app.tree()
            total = processes.pss_kib(tree)
            if total > peak_kib:
                peak_kib = total
                peak_tree = {}
                for pid in tree:
                    name = processes.command_name(pid)
                    peak_tree[name] = peak_tree.get(name, 0) + processes.pss_kib([pid])
            if onload_at is None:
                try:
                    onload_at = server.wait_report(SAMPLE_INTERVAL, "onload").time
                    stop_at = time.monotonic() + AFTER_ONLOAD
                except TimeoutError:
                    pass
            else:
                time.sleep(SAMPLE_INTERVAL)
        if onload_at is None:
            raise RuntimeError(f"{argv[0]}: no onload report within 60 s")
        return Sample((onload_at - app.started) * 1000, peak_kib / 1024, peak_tree)
    finally:
        app.stop()
        shutil.rmtree(root, ignore_errors=True)


def describe(name: str, samples: list[Sample]) -> tuple[float, float]:
    times = [s.onload_ms for s in samples]
    memory = [s.peak_pss_mib for s in samples]
    print(f"{name:>9}: start to onload {statistics.median(times):7.0f} ms  "
          f"(runs: {', '.join(f'{t:.0f}' for t in times)})")
    print(f"{'':>9}  peak PSS       {statistics.median(memory):7.1f} MiB "
          f"(runs: {', '.join(f'{m:.1f}' for m in memory)})")
    last = samples[-1].tree
    print(f"{'':>9}  last run's tree at its peak: "
          + ", ".join(f"{name} {kib / 1024:.1f}" for name, kib in sorted(last.items(), key=lambda kv: -kv[1])))
    return statistics.median(times), statistics.median(memory)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--app", required=True, help="marltide-e2e (takes --url)")
    parser.add_argument("--bare", required=True, help="bare_webview ([--sandbox] URL)")
    parser.add_argument("--runs", type=int, default=6)
    args = parser.parse_args()

    bare = str(Path(args.bare).resolve())
    programs = {
        "MarlTide": lambda url: [str(Path(args.app).resolve()), "--url", url],
        "bare": lambda url: [bare, url],
        # Not part of the goal: shows how much of the difference the web
        # process sandbox alone accounts for.
        "sandboxed": lambda url: [bare, "--sandbox", url],
    }
    results: dict[str, list[Sample]] = {name: [] for name in programs}
    scratch = Path(tempfile.mkdtemp(prefix="marltide-bench-"))
    try:
        with Desktop.start() as desktop, PageServer() as server:
            url = server.add_page("/", PAGE)
            for name, argv in programs.items():  # warm-up: fill the disk cache, not counted
                measure_once(argv(url), desktop, server, scratch)
            for run in range(args.runs):
                for name, argv in programs.items():
                    results[name].append(measure_once(argv(url), desktop, server, scratch))
                print(f"run {run + 1}/{args.runs} done", file=sys.stderr)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
        processes.sweep()

    print(f"medians of {args.runs} runs (Xvfb, no GPU):")
    app_time, app_memory = describe("MarlTide", results["MarlTide"])
    bare_time, bare_memory = describe("bare", results["bare"])
    sandboxed_time, sandboxed_memory = describe("sandboxed", results["sandboxed"])
    ratio = app_time / bare_time
    extra = app_memory - bare_memory
    print(f"time ratio {ratio:.3f}x (goal <= {TIME_GOAL}x): {'met' if ratio <= TIME_GOAL else 'NOT met'}")
    print(f"memory difference {extra:+.1f} MiB (goal <= +{MEMORY_GOAL_MIB:.0f} MiB): "
          f"{'met' if extra <= MEMORY_GOAL_MIB else 'NOT met'}")
    print(f"(the bare window with the web process sandbox on: {sandboxed_time / bare_time:.3f}x, "
          f"{sandboxed_memory - bare_memory:+.1f} MiB)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
