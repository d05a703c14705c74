"""Looking at and acting on an app's windows, through the X tools a user's
desktop would use (xdotool, xwininfo, xprop, wmctrl).

Sizes and positions are those of the client window: the area the app draws
in, menu bar included, without the window manager's frame.
"""

from __future__ import annotations

import re
import time
from dataclasses import dataclass, field
from typing import Callable

from .desktop import Desktop


@dataclass(frozen=True)
class Rect:
    x: int
    y: int
    width: int
    height: int

    @property
    def size(self) -> tuple[int, int]:
        return (self.width, self.height)

    @property
    def centre(self) -> tuple[float, float]:
        return (self.x + self.width / 2, self.y + self.height / 2)


@dataclass(frozen=True)
class Extents:
    left: int
    right: int
    top: int
    bottom: int


@dataclass(frozen=True)
class Icon:
    width: int
    height: int
    argb: tuple[int, ...] = field(repr=False)  # one 0xAARRGGBB value per pixel, rows from the top


@dataclass(frozen=True)
class SizeHints:
    min_size: tuple[int, int] | None
    max_size: tuple[int, int] | None


def wait_until(condition: Callable[[], object], timeout: float, what: str, interval: float = 0.05):
    """Polls condition until it returns something truthy; returns that."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise TimeoutError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def _xprop_strings(output: str, name: str) -> str | None:
    match = re.search(rf"^{name}\([^)]*\) = \"((?:[^\"\\]|\\.)*)\"", output, re.M)
    if match is None:
        return None
    return re.sub(r"\\(.)", r"\1", match.group(1))


def _xprop_cardinals(output: str) -> list[int]:
    _, _, values = output.partition("=")
    return [int(v) for v in values.replace("\n", " ").split(",") if v.strip()]


def parse_icons(cardinals: list[int]) -> list[Icon]:
    """Splits a _NET_WM_ICON value (width, height, pixels, repeated)."""
    icons = []
    i = 0
    while i + 2 <= len(cardinals):
        width, height = cardinals[i], cardinals[i + 1]
        end = i + 2 + width * height
        if width == 0 or height == 0 or end > len(cardinals):
            raise ValueError(f"malformed _NET_WM_ICON entry at {i}: {width}x{height}, {len(cardinals)} values")
        icons.append(Icon(width, height, tuple(cardinals[i + 2 : end])))
        i = end
    return icons


def _run_allowing_no_match(desktop: Desktop, argv: list[str]) -> str:
    # xdotool search exits with 1 when it finds nothing; that is an answer.
    try:
        return desktop.run(argv)
    except RuntimeError:
        return ""


def visible_windows(desktop: Desktop, pid: int) -> list["Window"]:
    """Mapped top-level windows whose _NET_WM_PID is pid."""
    found = _run_allowing_no_match(desktop, ["xdotool", "search", "--onlyvisible", "--pid", str(pid)])
    return [Window(desktop, int(line)) for line in found.split()]


def find_window(desktop: Desktop, pid: int, timeout: float = 20, alive: Callable[[], bool] | None = None,
                title: str | None = None) -> "Window":
    """Waits for the app's visible window (with the given title, if any)."""

    def look() -> Window | None:
        if alive is not None and not alive():
            raise RuntimeError("the app exited before its window appeared")
        for window in visible_windows(desktop, pid):
            try:
                if title is None or window.title() == title:
                    return window
            except RuntimeError:
                continue  # gone between the search and the look at its title
        return None

    try:
        return wait_until(look, timeout, f"a window of process {pid}", interval=0.1)
    except TimeoutError:
        titles = [w.title() for w in visible_windows(desktop, pid)]
        raise TimeoutError(f"no window titled {title!r} of process {pid} within {timeout} s; "
                           f"visible windows: {titles}") from None


class Window:
    def __init__(self, desktop: Desktop, wid: int) -> None:
        self.desktop = desktop
        self.wid = wid

    def __repr__(self) -> str:
        return f"Window(0x{self.wid:x})"

    def _xprop(self, *args: str) -> str:
        return self.desktop.run(["xprop", "-id", str(self.wid), *args])

    def geometry(self) -> Rect:
        """The client area in root-window coordinates."""
        out = self.desktop.run(["xwininfo", "-id", str(self.wid)])

        def field(label: str) -> int:
            match = re.search(rf"^\s*{label}:\s*(-?\d+)", out, re.M)
            if match is None:
                raise ValueError(f"xwininfo printed no {label!r}: {out}")
            return int(match.group(1))

        return Rect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"))

    def settled_geometry(self, timeout: float = 5) -> Rect:
        """The geometry once it has stopped changing for a few samples."""
        samples: list[Rect] = []

        def settled() -> Rect | None:
            samples.append(self.geometry())
            return samples[-1] if len(samples) >= 4 and len(set(samples[-4:])) == 1 else None

        return wait_until(settled, timeout, "the window to stop moving", interval=0.1)

    def frame_extents(self) -> Extents:
        values = _xprop_cardinals(self._xprop("_NET_FRAME_EXTENTS"))
        if len(values) != 4:
            raise ValueError(f"no _NET_FRAME_EXTENTS on {self!r}")
        return Extents(*values)

    def title(self) -> str | None:
        """_NET_WM_NAME, the title a modern window manager shows."""
        return _xprop_strings(self._xprop("_NET_WM_NAME"), "_NET_WM_NAME")

    def legacy_title(self) -> str | None:
        return _xprop_strings(self._xprop("WM_NAME"), "WM_NAME")

    def icons(self) -> list[Icon]:
        out = self._xprop("-notype", "32c", "_NET_WM_ICON")
        if "not found" in out or "no such atom" in out:
            return []
        return parse_icons(_xprop_cardinals(out))

    def size_hints(self) -> SizeHints:
        out = self._xprop("WM_NORMAL_HINTS")

        def pair(label: str) -> tuple[int, int] | None:
            match = re.search(rf"program specified {label} size: (\d+) by (\d+)", out)
            return (int(match.group(1)), int(match.group(2))) if match else None

        return SizeHints(pair("minimum"), pair("maximum"))

    def resize(self, width: int, height: int) -> None:
        """Asks for a new client size. With a window manager running, the
        request goes through it, and it applies the window's size hints."""
        self.desktop.run(["xdotool", "windowsize", str(self.wid), str(width), str(height)])

    def request_close(self) -> None:
        """What the close button does: _NET_CLOSE_WINDOW to the window
        manager, which sends the app WM_DELETE_WINDOW."""
        self.desktop.run(["wmctrl", "-i", "-c", hex(self.wid)])

    def activate(self) -> None:
        """Raises and focuses the window, and waits until it has the focus."""
        self.desktop.run(["xdotool", "windowactivate", "--sync", str(self.wid)])
        wait_until(lambda: self.desktop.run(["xdotool", "getwindowfocus"]).strip() == str(self.wid), 5,
                   f"{self!r} to take the focus")

    def key(self, *keys: str) -> None:
        """Types keys (xdotool names, e.g. "ctrl+w") into the focused window,
        as real input events."""
        self.activate()
        self.desktop.run(["xdotool", "key", "--clearmodifiers", *keys])

    def click(self, x: int, y: int, button: int = 1) -> None:
        """Clicks at a point of the client area."""
        self.activate()
        self.desktop.run(["xdotool", "mousemove", "--window", str(self.wid), str(x), str(y), "click", str(button)])
