"""Running the app under test in an isolated home on a private desktop."""

from __future__ import annotations

import subprocess
import time
from pathlib import Path

from . import processes
from .desktop import Desktop, make_home


class Profile:
    """An empty home (HOME and the XDG folders) for one or more runs. Runs
    that share a profile share their website data, like restarts of the app
    on one user account."""

    def __init__(self, root: Path) -> None:
        self.root = root
        self.env = make_home(root)

    @property
    def data_home(self) -> Path:
        return Path(self.env["XDG_DATA_HOME"])

    @property
    def cache_home(self) -> Path:
        return Path(self.env["XDG_CACHE_HOME"])


class AppProcess:
    """One run of an executable; its output goes to files in log_dir."""

    def __init__(self, argv: list[str], desktop: Desktop, profile: Profile, log_dir: Path,
                 extra_env: dict[str, str] | None = None) -> None:
        self.argv = argv
        log_dir.mkdir(parents=True, exist_ok=True)
        self.stdout_path = log_dir / "stdout.txt"
        self.stderr_path = log_dir / "stderr.txt"
        env = {**desktop.env, **profile.env, **(extra_env or {})}
        with open(self.stdout_path, "wb") as out, open(self.stderr_path, "wb") as err:
            self.started = time.monotonic()
            self._proc = processes.spawn(argv, env=env, stdin=subprocess.DEVNULL, stdout=out, stderr=err)

    @property
    def pid(self) -> int:
        return self._proc.pid

    @property
    def returncode(self) -> int | None:
        return self._proc.poll()

    def running(self) -> bool:
        return self._proc.poll() is None

    def wait(self, timeout: float) -> int:
        """Waits for the app to exit on its own; returns its exit status."""
        try:
            return self._proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise TimeoutError(f"{Path(self.argv[0]).name} still running after {timeout} s") from None

    def tree(self) -> list[int]:
        """The app and every process it started (web, network, sandbox)."""
        return [self.pid, *processes.descendants(self.pid)] if self.running() else []

    @property
    def stdout(self) -> str:
        return self.stdout_path.read_text(errors="replace")

    @property
    def stderr(self) -> str:
        return self.stderr_path.read_text(errors="replace")

    def stop(self) -> None:
        processes.kill_tree(self._proc)
