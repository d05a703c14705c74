"""Files dragged from another program onto the window, with real pointer
input: the shell takes the drag. A local page that listens through the
bridge hears enter, over, drop and leave with the files' paths and the
pointer's position in the web view; no page sees the drag as a DOM drag or
navigates to the file, and a remote page, which may not listen, hears
nothing at all. Dragged text, which has no paths, is taken the same way."""

import time

from harness import AppTestCase, Pointer, find_window, main, options, wait_until
from harness.local_page import START_PAGE, write_local_page_script

ENTER, OVER, DROP, LEAVE = "keel://drag-enter", "keel://drag-over", "keel://drag-drop", "keel://drag-leave"
REFUSAL = "Command plugin:event|listen not allowed by ACL"
TEXT = "dragged text"

# Both pages keep a log of what they see, in order: bridge events and the DOM
# drag events (which should never come), and send it with their address a few
# times a second; a page that navigated away stops sending.
PAGE_LOG = """
const log = [];
let beat = 0;
for (const type of ['dragenter', 'dragover', 'dragleave', 'drop']) {
  window.addEventListener(type, () => log.push({dom: type}), true);
}
const sendState = () => setInterval(() => report({kind: 'state', beat: beat++, href: location.href, log}), 200);
"""

LOCAL_PAGE = PAGE_LOG + """
window.addEventListener('load', async () => {
  for (const name of %(events)s) {
    await window.__KEEL__.event.listen(name, (e) => log.push({event: e.event, payload: e.payload}));
  }
  report({kind: 'listening', href: location.href, viewHeight: window.innerHeight, viewWidth: window.innerWidth});
  sendState();
});
""" % {"events": [ENTER, OVER, DROP, LEAVE]}

REMOTE_PAGE = """<!doctype html>
<html><head><script src="/harness.js"></script>
<script>""" + PAGE_LOG + """
window.addEventListener('load', async () => {
  const refusals = [];
  for (const name of %(events)s) {
    try {
      await window.__KEEL__.event.listen(name, (e) => log.push({event: e.event, payload: e.payload}));
      refusals.push(null);
    } catch (e) {
      refusals.push(String(e));
    }
  }
  report({kind: 'listening', href: location.href, refusals, viewHeight: window.innerHeight});
  sendState();
});
</script></head>
<body style="margin: 0; height: 100vh; background: #cde">a page with drop handlers of its own</body></html>
""" % {"events": [ENTER, OVER, DROP, LEAVE]}

# Where the pointer goes after picking the files (or the text) up, in order:
# "in" glides into the web view and a little further inside, "out" leaves
# the window for an empty part of the screen, "flick" darts just inside the
# view and straight out again, "jump in" darts just inside and lets go at
# once. The button is released at the last point. Quick moves end a pass
# before the shell has the files' paths.
# (case, what the source offers, path, what the page hears (repeats of an
#  event counted once) or None for any well-formed sequence, the drag source's
#  outcome or None for either)
LOCAL_CASES = [
    ("dropped onto the view", "files", ["in"], [ENTER, OVER, DROP], "end accepted"),
    ("taken back out", "files", ["in", "out"], [ENTER, OVER, LEAVE], "end refused"),
    ("out and back in, dropped", "files", ["in", "out", "in"], [ENTER, OVER, LEAVE, ENTER, OVER, DROP],
     "end accepted"),
    ("flicked across the edge", "files", ["flick"] * 4, None, "end refused"),
    ("let go on entering", "files", ["jump in"], None, None),
    ("text dropped onto the view", "text", ["in"], [ENTER, OVER, DROP], "end accepted"),
]


def distinct_runs(names: list[str]) -> list[str]:
    return [name for i, name in enumerate(names) if i == 0 or names[i - 1] != name]


def well_formed(names: list[str]) -> bool:
    """Each pass over the view is announced by an enter and closed by a drop
    or a leave, with only overs between."""
    inside = False
    for name in names:
        if name == ENTER and inside or name != ENTER and not inside:
            return False
        inside = name in (ENTER, OVER)
    return not inside


class FileDropTest(AppTestCase):
    def setUp(self):
        super().setUp()
        if not options.drag_source:
            self.skipTest("no drag source given (--drag-source)")
        # Names that need escaping in a URI, given out of alphabetical order.
        folder = self._tmp / "dragged files"
        folder.mkdir()
        self.files = [folder / "zeta notes.txt", folder / "alpha-\u00fc#1.txt"]
        for file in self.files:
            file.write_text("dragged\n", encoding="utf-8")
        self.paths = [str(file) for file in self.files]
        self.pointer = Pointer(self.desktop)
        self.source = None

    def test_local_page_hears_the_drag_through_the_bridge(self):
        script = write_local_page_script(self.server, LOCAL_PAGE, self.profile.root / "drop.js")
        for name, offered, path, expected, outcome in LOCAL_CASES:
            with self.subTest(name):
                self.server.clear()
                app = self.launch("--url", START_PAGE, "--page-script", str(script))
                try:
                    listening, source = self.start(app, offered)
                    view = self.web_view_origin(listening)
                    end = self.drag(source, view, path)
                    ended = self.source_outcome(source)
                    self.snapshot("after-" + name.replace(" ", "-").replace(",", ""))
                    if outcome:
                        self.assertEqual(ended, outcome)

                    state = self.page_state(
                        app, lambda s: not expected or expected[-1] in [e.get("event") for e in s["log"]])
                    self.assertEqual(state["href"], listening["href"], "the page navigated")
                    self.assertEqual([e for e in state["log"] if "dom" in e], [], "DOM drag events reached the page")
                    events = state["log"]
                    names = [e["event"] for e in events]
                    self.assertTrue(well_formed(names), names)
                    if expected:
                        self.assertEqual(distinct_runs(names), expected, events)
                    # The source hears the drop accepted exactly when the page hears it.
                    self.assertEqual(ended == "end accepted", names[-1:] == [DROP], (ended, names))
                    self.check_payloads(events, listening, self.paths if offered == "files" else [])
                    if names[-1:] == [DROP]:
                        # Where the button came up, in the web view's own coordinates.
                        self.assertEqual(events[-1]["payload"]["position"],
                                         {"x": end[0] - view[0], "y": end[1] - view[1]})
                    self.assertTrue(app.running(), f"the app ended; stderr:\n{app.stderr}")
                finally:
                    self.stop(app)

    def check_payloads(self, events: list[dict], listening: dict, paths: list[str]) -> None:
        for event in events:
            payload = event["payload"]
            if event["event"] == LEAVE:
                self.assertIsNone(payload)
                continue
            if event["event"] in (ENTER, DROP):
                self.assertEqual(payload["paths"], paths, event)
            else:
                self.assertEqual(set(payload), {"position"}, event)
            position = payload["position"]
            self.assertTrue(0 <= position["x"] < listening["viewWidth"]
                            and 0 <= position["y"] < listening["viewHeight"], event)

    def test_remote_page_hears_nothing_and_keeps_its_address(self):
        page = self.server.add_page("/", REMOTE_PAGE)
        for offered in ("files", "text"):
            with self.subTest(offered):
                self.server.clear()
                app = self.launch_url(page)
                try:
                    listening, source = self.start(app, offered)
                    self.assertEqual(listening["refusals"], [REFUSAL] * 4)
                    self.drag(source, self.web_view_origin(listening), ["in"])
                    # The shell took the drop (the source hears it accepted), and the
                    # page went on as before: no DOM drag events, no navigation.
                    self.assertEqual(self.source_outcome(source), "end accepted")
                    self.snapshot(f"after-{offered}-dropped-on-a-remote-page")
                    state = self.page_state(app, lambda s: True)
                    self.assertEqual(state["href"], page, "the page navigated")
                    self.assertEqual(state["log"], [], "drag events reached the page")
                    self.assertTrue(app.running(), f"the app ended; stderr:\n{app.stderr}")
                finally:
                    self.stop(app)

    def stop(self, app) -> None:
        app.stop()
        if self.source is not None:
            self.source.stop()
            self.source = None

    def start(self, app, offered: str):
        """Waits for the app's page, then opens the drag source, offering the
        files or the text, beside the window; returns the page's first report
        and the source."""
        window = self.main_window(app)
        listening = self.wait_report(app, "listening")
        self.app_area = window.settled_geometry()
        offer = self.paths if offered == "files" else ["--text", TEXT]
        source = self.source = self.launch(*offer, executable=options.drag_source)
        self.source_area = find_window(self.desktop, source.pid, alive=source.running,
                                       title="drag-source").settled_geometry()
        a, s = self.app_area, self.source_area
        self.assertTrue(s.x + s.width < a.x or a.x + a.width < s.x or s.y + s.height < a.y or a.y + a.height < s.y,
                        f"the drag source {s} overlaps the app {a}")
        return listening, source

    def web_view_origin(self, listening) -> tuple[int, int]:
        """The web view's top left corner on the screen: it fills the window
        below the menu bar."""
        return self.app_area.x, self.app_area.y + self.app_area.height - listening["viewHeight"]

    def drag(self, source, view: tuple[int, int], path: list[str]) -> tuple[int, int]:
        """Picks the offer up in the source window, moves along path and lets
        go; returns where the button came up, on the screen."""
        sx, sy = (int(c) for c in self.source_area.centre)
        inside = [(view[0] + 200, sy), (view[0] + 260, sy + 30)]
        just_inside = (view[0] + 15, sy)
        edge = (view[0] - 60, sy)  # left of the window, its frame included
        outside = (sx, self.source_area.y + self.source_area.height + 150)
        p = self.pointer
        p.move(sx, sy)
        time.sleep(0.3)
        p.press()
        try:
            # Past GTK's drag threshold: the drag starts.
            p.glide(sx + 40, sy, steps=8)
            wait_until(lambda: "begin" in source.stdout.split(), 5, "the drag to begin")
            for leg in path:
                if leg == "in":
                    p.glide(*inside[0], steps=20)
                    p.glide(*inside[1], steps=6, pause=0.08)
                elif leg == "out":
                    p.glide(*outside, steps=20)
                else:
                    p.glide(*edge, steps=5)
                    time.sleep(0.3)
                    if leg == "flick":
                        p.dart(just_inside, edge)
                    else:  # "jump in": let go with the same burst of input
                        p.dart(just_inside, release=True)
                        return p.at
            time.sleep(0.5)  # the target's answer to the last motion
        finally:
            p.release()  # a second release of the button changes nothing
        return p.at

    def source_outcome(self, source) -> str:
        lines = wait_until(lambda: [l for l in source.stdout.splitlines() if l.startswith("end")], 10,
                           "the drag to end")
        return lines[-1]

    def page_state(self, app, ready, timeout: float = 10) -> dict:
        """The page's latest state once ready(state) holds, allowing a second
        for events that trail it."""
        latest = None
        give_up = time.monotonic() + timeout
        settle_until = None
        while settle_until is None or time.monotonic() < settle_until:
            try:
                state = self.server.wait_report(5, "state", alive=app.running).value
            except (TimeoutError, RuntimeError) as e:
                self.fail(f"the page stopped reporting, having navigated away or ended ({e}); "
                          f"its last state: {latest}")
            if latest is None or state["beat"] > latest["beat"]:
                latest = state
            if settle_until is None and ready(latest):
                settle_until = time.monotonic() + 1.0
            elif settle_until is None and time.monotonic() > give_up:
                self.fail(f"the page never got there; its last state: {latest}")
        return latest


if __name__ == "__main__":
    main()
