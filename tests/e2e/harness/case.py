"""The unittest base class and entry point of the end-to-end test scripts.

Each test class gets its own desktop and page server; each test gets a fresh
profile. Whatever a test starts is stopped in tearDown, after a screenshot of
the screen is saved for a human to look at.
"""

from __future__ import annotations

import argparse
import os
import re
import shutil
import signal
import sys
import tempfile
import time
import unittest
from pathlib import Path

from . import processes
from .app import AppProcess, Profile
from .desktop import Desktop
from .server import PageServer
from .x11 import Window, find_window


class Options:
    app: str = ""  # the test executable: takes --url and --fail-context
    shipped: str = ""  # the executable users run
    drag_source: str = ""  # a window that drags the files named on its command line
    artifacts: Path = Path("e2e-artifacts")


options = Options()


class AppTestCase(unittest.TestCase):
    desktop: Desktop
    server: PageServer

    @classmethod
    def setUpClass(cls) -> None:
        cls.desktop = Desktop.start()
        cls.addClassCleanup(cls.desktop.close)
        cls.server = PageServer()
        cls.addClassCleanup(cls.server.close)

    def setUp(self) -> None:
        self._tmp = Path(tempfile.mkdtemp(prefix="marltide-e2e-"))
        self.addCleanup(shutil.rmtree, self._tmp, True)
        self.profile = self.new_profile()
        self._apps: list[AppProcess] = []
        name = Path(sys.argv[0]).stem + "." + self.id().removeprefix("__main__.")
        self.artifacts = options.artifacts / re.sub(r"[^\w.-]+", "_", name)
        shutil.rmtree(self.artifacts, ignore_errors=True)
        self.server.clear()

    def tearDown(self) -> None:
        try:
            if any(app.running() for app in self._apps):
                self.desktop.screenshot(self.artifacts / "at-teardown.png")
        finally:
            for app in self._apps:
                app.stop()
            leftovers = processes.sweep(keep=self.desktop.pids, grace=3)
            self.assertEqual(leftovers, [], "processes left behind by the app")

    def snapshot(self, name: str) -> None:
        """Saves a screenshot for a human to look at (not checked by anything)."""
        time.sleep(0.5)  # let the web view paint what it has loaded
        self.desktop.screenshot(self.artifacts / f"{name}.png")

    def new_profile(self) -> Profile:
        return Profile(Path(tempfile.mkdtemp(prefix="profile-", dir=self._tmp)))

    def launch(self, *args: str, executable: str | None = None, profile: Profile | None = None,
               env: dict[str, str] | None = None) -> AppProcess:
        """Starts the test executable (or another one) on this class's desktop.
        Requests for hosts other than 127.0.0.1 go to the page server acting
        as a proxy that refuses them: nothing reaches a real network."""
        program = executable or options.app
        if not program:
            self.skipTest("no executable given (--app / --shipped)")
        run = AppProcess([program, *args], self.desktop, profile or self.profile,
                         self.artifacts / f"run{len(self._apps) + 1}", {**self.server.proxy_env(), **(env or {})})
        self._apps.append(run)
        return run

    def launch_url(self, url: str, profile: Profile | None = None) -> AppProcess:
        return self.launch("--url", url, profile=profile)

    def main_window(self, app: AppProcess, timeout: float = 20) -> Window:
        try:
            return find_window(self.desktop, app.pid, timeout, alive=app.running, title="MarlTide")
        except RuntimeError as e:
            self.fail(f"{e} (status {app.returncode}); stderr:\n{app.stderr}")

    def wait_report(self, app: AppProcess, kind: str | None = None, timeout: float = 20):
        """The next report from the page, as a JSON value."""
        try:
            return self.server.wait_report(timeout, kind, alive=app.running).value
        except RuntimeError as e:
            self.fail(f"{e} (status {app.returncode}); stderr:\n{app.stderr}")

    def assert_exits(self, app: AppProcess, status: int, timeout: float = 15) -> None:
        code = app.wait(timeout)
        self.assertEqual(code, status, f"exit status {code}; stderr:\n{app.stderr}")


def _raise_on_termination(signum: int, _frame) -> None:
    # Turns CTest's SIGTERM into an exception so that every cleanup runs.
    raise KeyboardInterrupt(f"signal {signum}")


def main() -> None:
    """Entry point of a test script: takes --app, --shipped, --drag-source and
    --artifacts, passes every other argument on to unittest."""
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--app", default=os.environ.get("MARLTIDE_E2E_APP", ""))
    parser.add_argument("--shipped", default=os.environ.get("MARLTIDE_SHIPPED", ""))
    parser.add_argument("--drag-source", default=os.environ.get("MARLTIDE_E2E_DRAG_SOURCE", ""))
    parser.add_argument("--artifacts", default=os.environ.get("MARLTIDE_E2E_ARTIFACTS", "e2e-artifacts"))
    known, rest = parser.parse_known_args()
    options.app = os.path.abspath(known.app) if known.app else ""
    options.shipped = os.path.abspath(known.shipped) if known.shipped else ""
    options.drag_source = os.path.abspath(known.drag_source) if known.drag_source else ""
    options.artifacts = Path(known.artifacts).resolve()
    signal.signal(signal.SIGTERM, _raise_on_termination)
    processes.become_subreaper()
    try:
        unittest.main(module="__main__", argv=[sys.argv[0], *rest], verbosity=2)
    finally:
        processes.sweep()
