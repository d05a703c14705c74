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

    def wm_states(self) -> set[str]:
        """_NET_WM_STATE as the window manager keeps it: "FULLSCREEN",
        "MAXIMIZED_VERT", "HIDDEN" (minimised)..."""
        return set(re.findall(r"_NET_WM_STATE_(\w+)", self._xprop("_NET_WM_STATE")))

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


# Launch environment that lets the app's widgets be read through the
# accessibility bus of the desktop (the harness turns the bridge off by default).
ACCESSIBLE_ENV = {"NO_AT_BRIDGE": "0"}

# AT-SPI state bits (AtspiStateType).
STATE_CHECKED = 4
STATE_SENSITIVE = 24
STATE_SHOWING = 25

_GVARIANT_STRING = re.compile(r"'((?:[^'\\]|\\.)*)'|\"((?:[^\"\\]|\\.)*)\"")


def _gvariant_strings(text: str) -> list[str]:
    return [re.sub(r"\\(.)", r"\1", single or double) for single, double in _GVARIANT_STRING.findall(text)]


@dataclass(frozen=True)
class Accessible:
    """A widget of an app as a screen reader sees it (AT-SPI over D-Bus):
    labels, roles and states of what GTK actually shows."""

    desktop: Desktop
    bus: str
    path: str

    def _call(self, method: str, *args: str) -> str:
        return self.desktop.run(["gdbus", "call", "--address", self.desktop.env["AT_SPI_BUS_ADDRESS"],
                                 "--dest", self.bus, "--object-path", self.path, "--method", method, *args])

    @property
    def name(self) -> str:
        return _gvariant_strings(self._call("org.freedesktop.DBus.Properties.Get", "org.a11y.atspi.Accessible",
                                            "Name"))[0]

    @property
    def role(self) -> str:
        """The role's name: "menu bar", "menu", "menu item", "push button"..."""
        return _gvariant_strings(self._call("org.a11y.atspi.Accessible.GetRoleName"))[0]

    def children(self) -> list["Accessible"]:
        out = self._call("org.a11y.atspi.Accessible.GetChildren")
        return [Accessible(self.desktop, bus, path)
                for bus, path in re.findall(r"\('([^']+)', (?:objectpath )?'([^']+)'\)", out)]

    def states(self) -> set[int]:
        words = [int(v) for v in re.findall(r"\b\d+\b", self._call("org.a11y.atspi.Accessible.GetState"))]
        return {i + 32 * n for n, word in enumerate(words) for i in range(32) if word >> i & 1}

    def shortcut(self) -> str:
        """The accelerator shown beside a menu item ("<Primary>c"), or ""."""
        binding = _gvariant_strings(self._call("org.a11y.atspi.Action.GetKeyBinding", "0"))[0]
        return binding.split(";")[-1]

    def extents(self) -> Rect:
        x, y, width, height = (int(v) for v in re.findall(r"-?\d+", self._call(
            "org.a11y.atspi.Component.GetExtents", "0")))
        return Rect(x, y, width, height)

    def descendants(self, role: str | None = None, name: str | Callable[[str], bool] | None = None
                    ) -> list["Accessible"]:
        """Matching widgets below this one, depth first; name is the name or
        a test of it. Web content is not entered: pages are read through the
        page itself."""
        found = []
        for child in self.children():
            try:
                child_role = child.role
                if (role is None or child_role == role) and (
                        name is None or (name(child.name) if callable(name) else child.name == name)):
                    found.append(child)
                if not child_role.startswith("document"):
                    found.extend(child.descendants(role, name))
            except RuntimeError:
                continue  # gone while being read (a menu that closed)
        return found

    def find(self, role: str | None = None, name: str | Callable[[str], bool] | None = None,
             timeout: float = 5) -> "Accessible":
        """The first showing match, waiting for it to appear."""

        def look() -> Accessible | None:
            try:
                return next((a for a in self.descendants(role, name) if STATE_SHOWING in a.states()), None)
            except RuntimeError:
                return None  # something went away meanwhile: look again

        return wait_until(look, timeout, f"a showing {role or 'widget'} named {name!r}", interval=0.2)

    def point(self) -> None:
        """Moves the pointer onto the widget's centre, as a user would: in a
        few motions, not one jump (a GTK menu may take the first motion after
        its grab for the pointer's arrival and select nothing)."""
        x, y = (round(v) for v in self.extents().centre)
        for dx in (-6, -3, 0):
            self.desktop.run(["xdotool", "mousemove", "--sync", str(x + dx), str(y)])
            time.sleep(0.05)

    def click(self) -> None:
        self.point()
        time.sleep(0.2)  # let the menu select the item under the pointer
        self.desktop.run(["xdotool", "click", "1"])


def accessible_app(desktop: Desktop, pid: int, timeout: float = 20) -> Accessible:
    """The accessibility tree of the app with process id pid (launched with
    ACCESSIBLE_ENV), once it has registered."""
    registry = Accessible(desktop, "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
    bus_daemon = ["gdbus", "call", "--address", desktop.env["AT_SPI_BUS_ADDRESS"], "--dest", "org.freedesktop.DBus",
                  "--object-path", "/org/freedesktop/DBus", "--method",
                  "org.freedesktop.DBus.GetConnectionUnixProcessID"]

    def look() -> Accessible | None:
        for app in registry.children():
            try:
                if re.findall(r"\b\d+\b", desktop.run([*bus_daemon, app.bus])) == [str(pid)]:
                    return app
            except RuntimeError:
                continue  # gone meanwhile
        return None

    return wait_until(look, timeout, f"process {pid} on the accessibility bus", interval=0.2)
