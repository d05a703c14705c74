"""Who may call what: the plugin commands are open to local pages of the
window `main` only; a remote page can greet but calls no plugin command."""

import json

from harness import AppTestCase, main
from harness.local_page import START_PAGE, write_local_page_script

GROUPS = {
    "app": "bundle_type identifier name register_listener remove_listener shell_version version",
    "event": "emit emit_to listen unlisten",
    "image": "from_bytes from_path new rgba size",
    "menu": "append create_default get insert is_checked is_enabled items new popup prepend remove remove_at "
            "set_accelerator set_as_app_menu set_as_help_menu_for_nsapp set_as_window_menu "
            "set_as_windows_menu_for_nsapp set_checked set_enabled set_icon set_text text",
    "opener": "open_url reveal_item_in_dir",
    "path": "basename dirname extname is_absolute join normalize resolve resolve_directory",
    "resources": "close",
    "tray": "get_by_id new remove_by_id set_icon set_icon_as_template set_menu set_show_menu_on_left_click "
            "set_temp_dir_path set_title set_tooltip set_visible",
    "webview": "get_all_webviews internal_toggle_devtools webview_position webview_size",
    "window": "available_monitors current_monitor cursor_position get_all_windows inner_position inner_size "
              "internal_toggle_maximize is_always_on_top is_closable is_decorated is_enabled is_focused "
              "is_fullscreen is_maximizable is_maximized is_minimizable is_minimized is_resizable is_visible "
              "monitor_from_point outer_position outer_size primary_monitor scale_factor theme title",
}
GRANTED = [f"plugin:{group}|{command}" for group, commands in GROUPS.items() for command in commands.split()]


def refused(name: str) -> dict:
    return {"ok": False, "value": f"Command {name} not allowed by ACL"}


# Calls outside the granted rows, and what they settle with on any page.
UNGRANTED = [
    ("plugin:opener|open_path", {"path": "/"}, refused("plugin:opener|open_path")),
    ("plugin:dialog|open", {}, refused("plugin:dialog|open")),
    ("plugin:window|set_title", {"title": "x"}, refused("plugin:window|set_title")),  # in the catalogue only
    ("plugin:app", {}, refused("plugin:app")),  # prefix and group, no "|"
    ("Plugin:app|name", {}, {"ok": False, "value": "Command Plugin:app|name not found"}),  # not the prefix
    ("greet", {"name": "Ana"}, {"ok": True, "value": "Hello, Ana! You've been greeted from C++!"}),
]

# Runs each call with a deadline, all at once, and reports how each settled.
RUN_CALLS = """
const run = (cmd, payload, options) => Promise.race([
  window.__KEEL_BRIDGE__.invoke(cmd, payload, options).then(v => ({ok: true, value: v}), e => ({ok: false, value: e})),
  new Promise(resolve => setTimeout(() => resolve({ok: null, value: 'no answer within 5 s'}), 5000)),
]);
window.addEventListener('load', async () => {
  const calls = %(calls)s;
  const settled = await Promise.all(calls.map(([cmd, payload, options]) => run(cmd, payload, options)));
  report({kind: 'access', url: location.href, results: calls.map(([cmd], i) => [cmd, settled[i]])});
});
"""

REMOTE_PAGE = """<!doctype html>
<html><head><script src="/harness.js"></script></head><body><script>
%s
</script></body></html>"""


def calls_json(calls) -> str:
    return json.dumps(calls).replace("</", "<\\/")


class AccessTest(AppTestCase):
    def test_remote_page_is_refused_every_plugin_command(self):
        channel_fetch = "plugin:keel_channel|fetch"
        calls = [[name, {}, None] for name in GRANTED]
        calls += [[name, payload, None] for name, payload, _ in UNGRANTED]
        # The channel-fetch command is never subject to the tables.
        calls += [[channel_fetch, None, None], [channel_fetch, None, {"headers": {"Keel-Channel-Id": "4000000000"}}]]
        app = self.launch_url(self.server.add_page("/", REMOTE_PAGE % (RUN_CALLS % {"calls": calls_json(calls)})))
        report = self.wait_report(app, "access", timeout=40)
        results = report["results"]
        self.assertEqual(len(results), len(calls))

        expected = [refused(name) for name in GRANTED] + [outcome for _, _, outcome in UNGRANTED]
        expected += [{"ok": False, "value": "missing channel id header"}, {"ok": False, "value": "data not found"}]
        for (name, result), outcome in zip(results, expected):
            with self.subTest(name):
                self.assertEqual(result, outcome)

    def test_local_page_in_main_may_call_the_granted_commands(self):
        calls = [[name, {}, None] for name in GRANTED] + [[name, payload, None] for name, payload, _ in UNGRANTED]
        script = write_local_page_script(self.server, RUN_CALLS % {"calls": json.dumps(calls)},
                                         self.profile.root / "page-script.js")
        app = self.launch("--url", START_PAGE, "--page-script", str(script))
        report = self.wait_report(app, "access", timeout=40)
        self.assertEqual(report["url"], START_PAGE)
        results = dict(report["results"])

        # Exact answers where the command's outcome is fixed.
        exact = {
            "plugin:app|name": {"ok": True, "value": "MarlTide"},
            "plugin:app|version": {"ok": True, "value": "0.1.0"},
            "plugin:app|identifier": {"ok": True, "value": "com.marltide.app"},
            # Granted, but nothing serves them.
            "plugin:webview|internal_toggle_devtools": {"ok": False,
                                                        "value": "Command internal_toggle_devtools not found"},
            **{name: {"ok": False, "value": "plugin tray not found"} for name in GRANTED
               if name.startswith("plugin:tray|")},
            **{name: outcome for name, _, outcome in UNGRANTED},
            # The window group answers for the caller's window with what GTK
            # reports (logical size times the scale factor, 1 on Xvfb).
            "plugin:window|title": {"ok": True, "value": "MarlTide"},
            "plugin:window|inner_size": {"ok": True, "value": {"width": 1280, "height": 800}},
            "plugin:window|scale_factor": {"ok": True, "value": 1},
            "plugin:window|get_all_windows": {"ok": True, "value": ["main"]},
            "plugin:window|is_resizable": {"ok": True, "value": True},
            "plugin:window|is_decorated": {"ok": True, "value": True},
            "plugin:window|is_fullscreen": {"ok": True, "value": False},
        }
        for name, outcome in exact.items():
            with self.subTest(name):
                self.assertEqual(results[name], outcome)

        # Every granted command passes the tables and is answered, whatever
        # its group then makes of an empty payload.
        for name in GRANTED:
            with self.subTest(name):
                self.assertIsNotNone(results[name]["ok"], f"{name}: {results[name]['value']}")
                self.assertNotEqual(results[name], refused(name))


if __name__ == "__main__":
    main()
