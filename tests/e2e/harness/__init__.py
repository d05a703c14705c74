"""End-to-end test harness: a private X desktop, a loopback page server, and
the app under test run in an isolated home."""

from .app import AppProcess, Profile
from .case import AppTestCase, main, options
from .desktop import SCREEN_HEIGHT, SCREEN_WIDTH, Desktop
from .pointer import Pointer
from .server import PageServer, Request, Response
from .x11 import Icon, Rect, Window, find_window, visible_windows, wait_until

__all__ = [
    "AppProcess", "AppTestCase", "Desktop", "Icon", "PageServer", "Pointer", "Profile", "Rect", "Request", "Response",
    "SCREEN_HEIGHT", "SCREEN_WIDTH", "Window", "find_window", "main", "options", "visible_windows", "wait_until",
]
