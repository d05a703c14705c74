"""A private desktop: Xvfb, a window manager and a D-Bus session bus.

The window manager matters: minimum-size hints, close requests and window
placement are the window manager's work, as on a user's desktop.
"""

from __future__ import annotations

import os
import select
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

from . import processes

SCREEN_WIDTH = 1920
SCREEN_HEIGHT = 1080
_OPENBOX_RC = Path(__file__).with_name("openbox-rc.xml")
_BUS_CONFIG = Path(__file__).with_name("session-bus.conf")
_A11Y_REGISTRY = "/usr/libexec/at-spi2-registryd"  # Debian package at-spi2-core

# Variables worth passing on from the outer environment; everything else is
# left out so that the host's desktop (WAYLAND_DISPLAY, a session bus, GTK
# settings) cannot leak into a test.
_PASSED_ON = ("PATH", "LANG", "LC_ALL", "TZ")
_PASSED_ON_PREFIXES = ("ASAN_", "UBSAN_", "LSAN_", "TSAN_", "MSAN_")


def clean_environment() -> dict[str, str]:
    env = {k: v for k, v in os.environ.items() if k in _PASSED_ON or k.startswith(_PASSED_ON_PREFIXES)}
    env.setdefault("PATH", "/usr/bin:/bin")
    env.setdefault("LANG", "C.UTF-8")
    env["GDK_BACKEND"] = "x11"
    # No accessibility bus: it would start helper processes on the session bus.
    env["NO_AT_BRIDGE"] = "1"
    return env


def make_home(root: Path) -> dict[str, str]:
    """Creates an empty home with its own XDG folders; returns the variables
    that point a program at it."""
    dirs = {
        "HOME": root / "home",
        "XDG_DATA_HOME": root / "data",
        "XDG_CACHE_HOME": root / "cache",
        "XDG_CONFIG_HOME": root / "config",
        "XDG_STATE_HOME": root / "state",
        "XDG_RUNTIME_DIR": root / "runtime",
    }
    for path in dirs.values():
        path.mkdir(parents=True, exist_ok=True)
    dirs["XDG_RUNTIME_DIR"].chmod(0o700)
    return {name: str(path) for name, path in dirs.items()}


def _run_quiet(argv: list[str], env: dict[str, str]) -> subprocess.CompletedProcess:
    return subprocess.run(argv, env=env, capture_output=True, text=True, timeout=10)


class Desktop:
    """Start with `Desktop.start()`; `close()` stops everything it started."""

    def __init__(self) -> None:
        self._root = Path(tempfile.mkdtemp(prefix="marltide-desktop-"))
        self._procs: list[subprocess.Popen] = []
        self.display = ""
        self.env: dict[str, str] = {}

    @classmethod
    def start(cls) -> "Desktop":
        desktop = cls()
        try:
            desktop._start_xvfb()
            desktop._start_buses()
            desktop._start_window_manager()
        except BaseException:
            desktop.close()
            raise
        return desktop

    @property
    def pids(self) -> list[int]:
        return [p.pid for p in self._procs]

    def _start_xvfb(self) -> None:
        # -displayfd lets the server pick a free display number and tells us
        # which once it accepts connections: no guessing, no races.
        read_fd, write_fd = os.pipe()
        try:
            xvfb = processes.spawn(
                ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24",
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                env=clean_environment())
            self._procs.append(xvfb)
            os.close(write_fd)
            write_fd = -1
            number = b""
            deadline = time.monotonic() + 15
            while not number.endswith(b"\n"):
                remaining = deadline - time.monotonic()
                if remaining <= 0 or not select.select([read_fd], [], [], remaining)[0]:
                    raise RuntimeError("Xvfb did not report a display number within 15 s")
                chunk = os.read(read_fd, 16)
                if not chunk:
                    raise RuntimeError(f"Xvfb exited with status {xvfb.wait()} before it was ready")
                number += chunk
        finally:
            os.close(read_fd)
            if write_fd >= 0:
                os.close(write_fd)
        self.display = ":" + number.decode().strip()
        self.env = {**clean_environment(), "DISPLAY": self.display}

    def _start_buses(self) -> None:
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self._start_bus("session")
        # The accessibility bus and registry that a desktop session provides;
        # without them the web process writes warnings to the app's stderr.
        if os.path.exists(_A11Y_REGISTRY):
            self._start_accessibility()

    def _start_accessibility(self) -> None:
        a11y = self._start_bus("a11y")
        self.env["AT_SPI_BUS_ADDRESS"] = a11y
        self._procs.append(processes.spawn([_A11Y_REGISTRY], env=self.env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        query = ["dbus-send", f"--bus={a11y}", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                 "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.atspi.Registry"]
        deadline = time.monotonic() + 15
        while "boolean true" not in _run_quiet(query, self.env).stdout:
            if time.monotonic() > deadline:
                raise RuntimeError("the accessibility registry did not start within 15 s")
            time.sleep(0.05)

    def _start_bus(self, name: str) -> str:
        bus = processes.spawn(
            ["dbus-daemon", f"--config-file={_BUS_CONFIG}", "--nofork", "--nopidfile", "--print-address=1"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env={**self.env, **make_home(self._root / name)})
        self._procs.append(bus)
        assert bus.stdout is not None
        if not select.select([bus.stdout], [], [], 15)[0]:
            raise RuntimeError(f"dbus-daemon ({name}) printed no address within 15 s")
        address = bus.stdout.readline().decode().strip()
        if not address:
            raise RuntimeError(f"dbus-daemon ({name}) exited with status {bus.wait()}")
        return address

    def _start_window_manager(self) -> None:
        env = {**self.env, **make_home(self._root / "wm")}
        wm = processes.spawn(["openbox", "--sm-disable", "--config-file", str(_OPENBOX_RC)],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        self._procs.append(wm)
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            if wm.poll() is not None:
                raise RuntimeError(f"openbox exited with status {wm.returncode}")
            # The manager announces itself on the root window once it manages.
            check = _run_quiet(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], self.env)
            if check.returncode == 0 and "window id #" in check.stdout:
                return
            time.sleep(0.05)
        raise RuntimeError("openbox did not start managing the screen within 15 s")

    def run(self, argv: list[str], timeout: float = 10) -> str:
        """Runs a short X tool on this display; returns its standard output."""
        result = subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=timeout)
        if result.returncode != 0:
            raise RuntimeError(f"{' '.join(argv)} failed ({result.returncode}): {result.stderr.strip()}")
        return result.stdout

    def screenshot(self, path: Path) -> None:
        path.parent.mkdir(parents=True, exist_ok=True)
        self.run(["import", "-window", "root", str(path)], timeout=30)

    def close(self) -> None:
        for proc in reversed(self._procs):
            processes.kill_tree(proc, grace=2)
        for proc in self._procs:
            if proc.stdout is not None:
                proc.stdout.close()
        self._procs.clear()
        shutil.rmtree(self._root, ignore_errors=True)

    def __enter__(self) -> "Desktop":
        return self

    def __exit__(self, *exc) -> None:
        self.close()
