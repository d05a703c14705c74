"""Real pointer input (XTEST, through xdotool) for gestures that hold a button
down across many motion events, such as dragging from one window to another.

Coordinates are those of the root window (the whole screen)."""

from __future__ import annotations

import time

from .desktop import Desktop


class Pointer:
    def __init__(self, desktop: Desktop) -> None:
        self.desktop = desktop
        self.at = (0, 0)

    def move(self, x: int, y: int) -> None:
        self.desktop.run(["xdotool", "mousemove", str(x), str(y)])
        self.at = (x, y)

    def glide(self, x: int, y: int, steps: int = 10, pause: float = 0.03) -> None:
        """Moves to (x, y) in equal steps, each a motion event of its own, as
        a hand moving the mouse produces (a drag needs several)."""
        x0, y0 = self.at
        for i in range(1, steps + 1):
            self.move(round(x0 + (x - x0) * i / steps), round(y0 + (y - y0) * i / steps))
            time.sleep(pause)

    def dart(self, *points: tuple[int, int], release: bool = False) -> None:
        """Moves through points (and lets go of the button, if asked) in one
        burst of input, with no time for any program to answer in between."""
        argv = ["xdotool"]
        for x, y in points:
            argv += ["mousemove", str(x), str(y)]
        if release:
            argv += ["mouseup", "1"]
        self.desktop.run(argv)
        self.at = points[-1]

    def press(self, button: int = 1) -> None:
        self.desktop.run(["xdotool", "mousedown", str(button)])

    def release(self, button: int = 1) -> None:
        self.desktop.run(["xdotool", "mouseup", str(button)])
