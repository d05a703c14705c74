"""A page's file inputs open the desktop's open dialog, modal over the app's
window, and the page gets exactly what the user chose there with real input:
one file from a single-file input, several from an input that allows
multiple selection, nothing after Cancel or Escape. The test desktop runs no
portal, so the dialog is GTK's own, read over the accessibility bus."""

import time
import unittest
from pathlib import Path

from harness import AppTestCase, main, visible_windows, wait_until
from harness.x11 import ACCESSIBLE_ENV, STATE_SHOWING, Accessible, Window, accessible_app

STATE_MODAL = 16

# Three inputs, one under the other. Every change is reported with the files
# the input then holds (and is cleared afterwards, so each case starts from
# an empty input), every cancel with how many it holds, and any click that
# reaches the page outside the inputs.
PAGE = """<!doctype html>
<html><head><script src="/harness.js"></script>
<style>input { position: absolute; left: 20px; width: 400px; height: 50px; }</style></head>
<body style="margin: 0; height: 100vh">
<input id="single" type="file" style="top: 20px">
<input id="multiple" type="file" multiple style="top: 90px">
<input id="folder" type="file" webkitdirectory style="top: 160px">
<script>
const files = (input) => Array.from(input.files, f => ({name: f.name, size: f.size, path: f.webkitRelativePath}));
for (const input of document.querySelectorAll('input')) {
  input.addEventListener('change', () => {
    report({kind: 'change', input: input.id, files: files(input)});
    input.value = '';
  });
  input.addEventListener('cancel', () => report({kind: 'cancel', input: input.id, files: files(input)}));
}
document.body.addEventListener('click', (e) => {
  if (e.target === document.body) report({kind: 'page-click'});
});
window.addEventListener('load', () => {
  const boxes = {};
  for (const input of document.querySelectorAll('input')) {
    const box = input.getBoundingClientRect();
    boxes[input.id] = {x: box.x + box.width / 2, y: box.y + box.height / 2};
  }
  report({kind: 'ready', boxes, viewHeight: window.innerHeight, viewWidth: window.innerWidth,
          folderInputs: 'webkitdirectory' in HTMLInputElement.prototype});
});
</script></body></html>"""

# name -> content of the files the user picks from.
FILES = {"alpha.txt": b"abc", "beta.dat": bytes(1000), "gamma notes.txt": b""}
FOLDER = "picks"


def transient_for(window: Window) -> int | None:
    out = window.desktop.run(["xprop", "-id", str(window.wid), "WM_TRANSIENT_FOR"])
    return int(out.rsplit("#", 1)[1], 16) if "#" in out else None


class FileInputTest(AppTestCase):
    def setUp(self) -> None:
        super().setUp()
        # The folder with the files, and a file beside it: the location
        # entry completes a name it can guess, and two entries that share no
        # prefix leave the parent's typed path as it is.
        self.folder = Path(self._tmp) / "choices" / FOLDER
        self.folder.mkdir(parents=True)
        (self.folder.parent / "notes.md").write_bytes(b"beside")
        for name, content in FILES.items():
            (self.folder / name).write_bytes(content)

    # --- the app and its dialog ------------------------------------------

    def start(self):
        url = self.server.add_page("/", PAGE)
        self.app = self.launch("--url", url, env=ACCESSIBLE_ENV)
        self.window = self.main_window(self.app)
        self.ready = self.wait_report(self.app, "ready")
        self.area = self.window.settled_geometry()
        self.tree = accessible_app(self.desktop, self.app.pid)
        # Without a dialog, a click beside the inputs reaches the page.
        self.click_beside()
        self.wait_report(self.app, "page-click")

    def view_point(self, x: float, y: float) -> tuple[int, int]:
        """A point of the page in client-area coordinates (the menu bar is
        above the view)."""
        return round(x), round(self.area.height - self.ready["viewHeight"] + y)

    def click_beside(self) -> tuple[int, int]:
        """Clicks the page's bottom right corner, away from the inputs and
        from a dialog centred on the window; returns the point on the screen."""
        x, y = self.view_point(self.ready["viewWidth"] - 10, self.ready["viewHeight"] - 10)
        x, y = self.area.x + x, self.area.y + y
        self.desktop.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"])
        return x, y

    def dialogs(self) -> list[Accessible]:
        found = []
        for top in self.tree.children():
            try:
                if top.role == "file chooser" and STATE_SHOWING in top.states():
                    found.append(top)
            except RuntimeError:
                continue  # closed meanwhile
        return found

    def open_dialog(self, input_id: str) -> Accessible:
        """Clicks the input as a user would; returns the dialog it opens."""
        self.window.click(*self.view_point(**self.ready["boxes"][input_id]))
        return wait_until(lambda: next(iter(self.dialogs()), None), 15, "the open dialog")

    def dialog_window(self) -> Window:
        # The main window's transient (the dialog's own popups, such as the
        # location entry's completions, are transients of the dialog).
        return wait_until(lambda: next((w for w in visible_windows(self.desktop, self.app.pid)
                                        if transient_for(w) == self.window.wid), None), 10, "the dialog's window")

    def keys(self, *keys: str) -> None:
        self.dialog_window().key(*keys)

    def type_text(self, text: str) -> None:
        self.dialog_window().activate()
        self.desktop.run(["xdotool", "type", "--delay", "40", text])

    def go_to(self, dialog: Accessible, folder: Path, shown: str) -> None:
        """Types the folder's path into the location entry and waits for the
        list to show one of its entries."""
        self.keys("ctrl+l")
        self.type_text(f"{folder}/")
        time.sleep(0.3)  # let completion settle before Return takes the text
        self.keys("Return")
        self.file_cell(dialog, shown)

    def file_cell(self, dialog: Accessible, name: str) -> Accessible:
        return dialog.find("table cell", name, timeout=10)

    def wait_outcome(self, input_id: str, timeout: float = 15):
        """The page's change or cancel report for the input."""
        def look():
            try:
                report = self.server.wait_report(0.2, alive=self.app.running).value
            except TimeoutError:
                return None
            if report.get("kind") in ("change", "cancel"):
                return report
            return None

        report = wait_until(look, timeout, f"a change or cancel of #{input_id}")
        self.assertEqual(report["input"], input_id, report)
        return report

    # --- what the user does in the dialog ---------------------------------

    def choose_by_path(self, dialog: Accessible, name: str) -> None:
        self.keys("ctrl+l")
        self.type_text(str(self.folder / name))
        time.sleep(0.3)
        self.keys("Return")

    def click_cells(self, dialog: Accessible, names: list[str], folder: Path | None = None) -> None:
        """Clicks the first entry of the folder (the one with the files by
        default), Ctrl-clicks the others."""
        self.go_to(dialog, folder or self.folder, names[0])
        for i, name in enumerate(names):
            self.file_cell(dialog, name).point()
            if i == 0:
                self.desktop.run(["xdotool", "click", "1"])
            else:
                self.desktop.run(["xdotool", "keydown", "ctrl", "click", "1", "keyup", "ctrl"])
            time.sleep(0.2)
        if len(names) > 1:
            self.snapshot("several-selected")

    def press_open(self, dialog: Accessible) -> None:
        dialog.find("push button", "Open").click()

    # --- the cases --------------------------------------------------------

    def test_dialog_hands_over_what_the_user_chose(self):
        everything = sorted(FILES)

        def pick(names):
            def act(dialog):
                self.click_cells(dialog, names)
                self.press_open(dialog)
            return act

        def select_all(dialog):
            self.click_cells(dialog, ["beta.dat"])
            self.keys("ctrl+a")
            time.sleep(0.3)
            self.press_open(dialog)

        def cancel(dialog):
            self.click_cells(dialog, ["alpha.txt"])
            dialog.find("push button", "Cancel").click()

        def escape(dialog):
            self.click_cells(dialog, ["alpha.txt", "beta.dat"])
            self.keys("Escape")

        def open_folder_then_cancel(dialog):
            # Open on a folder goes into it: a file dialog never hands over
            # a folder.
            self.click_cells(dialog, [FOLDER], self.folder.parent)
            self.press_open(dialog)
            self.file_cell(dialog, "alpha.txt")
            self.assertEqual(len(self.dialogs()), 1, "the dialog closed on a folder")
            dialog.find("push button", "Cancel").click()

        # (case, input, what the user does, the files the page gets: names in
        #  order, or None for a cancel)
        cases = [
            ("one file by its path", "single", lambda d: self.choose_by_path(d, "gamma notes.txt"),
             ["gamma notes.txt"]),
            ("one file picked in the list", "single", pick(["beta.dat"]), ["beta.dat"]),
            ("select all where one is allowed", "single", select_all, ["beta.dat"]),
            ("several picked in the list", "multiple", pick(["alpha.txt", "gamma notes.txt"]),
             ["alpha.txt", "gamma notes.txt"]),
            ("select all where several are allowed", "multiple", select_all, everything),
            ("one file where several are allowed", "multiple", lambda d: self.choose_by_path(d, "alpha.txt"),
             ["alpha.txt"]),
            ("Cancel after selecting", "single", cancel, None),
            ("Escape after selecting", "multiple", escape, None),
            ("Open on a folder", "single", open_folder_then_cancel, None),
        ]
        self.start()
        for name, input_id, act, expected in cases:
            with self.subTest(name):
                self.server.clear()
                dialog = self.open_dialog(input_id)
                try:
                    self.check_modal_over_the_window(dialog)
                    act(dialog)
                    outcome = self.wait_outcome(input_id)
                    wait_until(lambda: not self.dialogs(), 10, "the dialog to close")
                except Exception:
                    self.snapshot("failed-" + name)
                    if self.dialogs():  # the next case needs the page
                        self.keys("Escape")
                    raise
                if expected is None:
                    self.assertEqual((outcome["kind"], outcome["files"]), ("cancel", []))
                else:
                    self.assertEqual(outcome["kind"], "change")
                    self.assertEqual(sorted(outcome["files"], key=lambda f: f["name"]),
                                     [{"name": n, "size": len(FILES[n]), "path": ""} for n in sorted(expected)])
                # Nothing else arrives for this choice (a second change, a
                # late cancel).
                with self.assertRaises(TimeoutError):
                    self.server.wait_report(0.5)

    def check_modal_over_the_window(self, dialog: Accessible) -> None:
        self.assertIn(STATE_MODAL, dialog.states())
        window = self.dialog_window()
        self.assertEqual(transient_for(window), self.window.wid)
        self.assertIn("MODAL", window.wm_states())
        # A click on the page beside the dialog does not reach the page.
        box = dialog.extents()
        x, y = self.click_beside()
        self.assertFalse(box.x <= x < box.x + box.width and box.y <= y < box.y + box.height,
                         "the dialog covers the point meant to be beside it")
        with self.assertRaises(TimeoutError):
            self.server.wait_report(0.5, "page-click")
        self.assertEqual(len(self.dialogs()), 1)

    @unittest.expectedFailure
    def test_folder_input_lets_the_user_choose_a_folder(self):
        # The web engine never tells the shell that an input asked for
        # folders (its file chooser request carries no such flag), so the
        # dialog is a file dialog, where Open on a folder goes into it. Drop
        # expectedFailure when WebKitGTK's request says an input wants
        # folders (checked on 2.50) and the shell hands that to the dialog.
        self.start()
        self.assertTrue(self.ready["folderInputs"])
        dialog = self.open_dialog("folder")
        self.click_cells(dialog, [FOLDER], self.folder.parent)
        self.press_open(dialog)
        outcome = self.wait_outcome("folder", timeout=5)
        self.assertEqual(sorted(outcome["files"], key=lambda f: f["name"]),
                         [{"name": n, "size": len(FILES[n]), "path": f"{FOLDER}/{n}"} for n in sorted(FILES)])


if __name__ == "__main__":
    main()
