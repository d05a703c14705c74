"""Child processes that never outlive the test.

Three guards work together:
- every child is started under `setpriv --pdeathsig KILL`, so the kernel
  kills it if this Python process dies without cleaning up (a CTest timeout);
- this process is made a child subreaper, so grandchildren orphaned by a dying
  app (web and network processes) are re-parented here and stay findable;
- `kill_tree` and `sweep` kill and reap whatever is left.
"""

from __future__ import annotations

import ctypes
import os
import signal
import subprocess
import time
from typing import Iterable

_PR_SET_CHILD_SUBREAPER = 36
_subreaper_set = False
# Pids that a Popen object waits for itself; never reaped behind its back, or
# its returncode would be lost.
_spawned: set[int] = set()


def become_subreaper() -> None:
    global _subreaper_set
    if _subreaper_set:
        return
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(_PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), "prctl(PR_SET_CHILD_SUBREAPER) failed")
    _subreaper_set = True


def spawn(argv: list[str], **popen_args) -> subprocess.Popen:
    """Starts argv as a child that the kernel kills when this process dies."""
    become_subreaper()
    proc = subprocess.Popen(["setpriv", "--pdeathsig", "KILL", "--", *argv], **popen_args)
    _spawned.add(proc.pid)
    return proc


def _parent_of(pid: int) -> int | None:
    try:
        with open(f"/proc/{pid}/stat", "rb") as f:
            stat = f.read()
    except OSError:
        return None
    # The command name may hold spaces and parentheses: split after the last ")".
    fields = stat[stat.rindex(b")") + 2 :].split()
    return int(fields[1])


def _all_pids() -> list[int]:
    return [int(name) for name in os.listdir("/proc") if name.isdigit()]


def descendants(root: int) -> list[int]:
    """Every live process below root, found through the parent links."""
    children: dict[int, list[int]] = {}
    for pid in _all_pids():
        parent = _parent_of(pid)
        if parent is not None:
            children.setdefault(parent, []).append(pid)
    found: list[int] = []
    todo = [root]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def command_name(pid: int) -> str:
    try:
        with open(f"/proc/{pid}/comm", encoding="utf-8", errors="replace") as f:
            return f.read().strip()
    except OSError:
        return ""


def pss_kib(pids: Iterable[int]) -> int:
    """Sum of the proportional set size of the given processes, in KiB.

    A process that has gone away in the meantime counts as zero."""
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/smaps_rollup", encoding="ascii") as f:
                for line in f:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
                        break
        except (OSError, ValueError):
            continue
    return total


def _is_zombie(pid: int) -> bool:
    try:
        with open(f"/proc/{pid}/stat", "rb") as f:
            stat = f.read()
    except OSError:
        return False
    return stat[stat.rindex(b")") + 2 :].split()[0] == b"Z"


def _signal_all(pids: Iterable[int], sig: int) -> None:
    for pid in pids:
        try:
            os.kill(pid, sig)
        except ProcessLookupError:
            pass


def _reap_orphans() -> None:
    """Reaps zombies re-parented to us; Popen objects reap their own pids."""
    me = os.getpid()
    for pid in _all_pids():
        if pid in _spawned or _parent_of(pid) != me or not _is_zombie(pid):
            continue
        try:
            os.waitpid(pid, os.WNOHANG)
        except ChildProcessError:
            pass


def _alive(pids: Iterable[int]) -> list[int]:
    return [pid for pid in pids if os.path.exists(f"/proc/{pid}") and not _is_zombie(pid)]


def kill_tree(proc: subprocess.Popen, grace: float = 3.0) -> None:
    """SIGTERM, then SIGKILL after `grace` seconds, for proc and everything it
    started, including descendants that were orphaned along the way."""
    tree = set(descendants(proc.pid))
    if proc.poll() is None:
        # setpriv execs the real program, so proc.pid is the program itself.
        _signal_all([proc.pid], signal.SIGTERM)
        try:
            proc.wait(timeout=grace)
        except subprocess.TimeoutExpired:
            pass
    tree |= set(descendants(proc.pid))
    _signal_all([proc.pid, *tree], signal.SIGKILL)
    if proc.poll() is None:
        proc.wait(timeout=10)
    deadline = time.monotonic() + 5
    while _alive(tree) and time.monotonic() < deadline:
        _reap_orphans()
        time.sleep(0.02)
    _reap_orphans()


def sweep(keep: Iterable[int] = (), grace: float = 0.0) -> list[str]:
    """Kills every descendant of this process except `keep` (and their own
    descendants) that is still there after `grace` seconds. Returns the names
    of what had to be killed."""

    def strays() -> list[int]:
        keep_set = set(keep)
        for pid in list(keep_set):
            keep_set.update(descendants(pid))
        return [pid for pid in _alive(descendants(os.getpid())) if pid not in keep_set]

    deadline = time.monotonic() + grace
    while strays() and time.monotonic() < deadline:
        _reap_orphans()
        time.sleep(0.05)
    stray = strays()
    names = [command_name(pid) or str(pid) for pid in stray]
    _signal_all(stray, signal.SIGKILL)
    deadline = time.monotonic() + 5
    while _alive(stray) and time.monotonic() < deadline:
        _reap_orphans()
        time.sleep(0.02)
    _reap_orphans()
    return names
