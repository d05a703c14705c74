"""Menus as the user meets them: the default application menu in the window's
menu bar, its About dialog, what its items do to the page and the window, and
a menu that a local page builds and pops up. Menus are read through the
accessibility bus (what GTK really shows) and used with real input."""

import time

from harness import AppTestCase, main, options, wait_until
from harness.local_page import START_PAGE, write_local_page_script
from harness.x11 import (ACCESSIBLE_ENV, STATE_CHECKED, STATE_SENSITIVE, STATE_SHOWING, Accessible, accessible_app,
                         visible_windows)

SEPARATOR = "---"

# The menu bar: submenu titles with their items as shown, and the shortcut
# beside each item ("" for none). Services and Hide Others have no meaning on
# this desktop and are not shown.
DEFAULT_MENU = [
    ("MarlTide", [("About MarlTide", ""), SEPARATOR, ("Hide MarlTide", "<Primary>h"), SEPARATOR,
                  ("Quit MarlTide", "<Primary>q")]),
    ("File", [("Close Window", "<Primary>w")]),
    ("Edit", [("Undo", "<Primary>z"), ("Redo", "<Primary><Shift>z"), SEPARATOR, ("Cut", "<Primary>x"),
              ("Copy", "<Primary>c"), ("Paste", "<Primary>v"), ("Select All", "<Primary>a")]),
    ("View", [("Toggle Full Screen", "<Primary>f")]),
    ("Window", [("Minimize", "<Primary>m"), ("Zoom", ""), SEPARATOR, ("Close Window", "<Primary>w")]),
    ("Help", []),
]

# Two text fields; every change to either is reported.
EDITING_PAGE = """<!doctype html>
<html><head><script src="/harness.js"></script></head>
<body><input id="first" value="hello menu"> <input id="second"><script>
for (const field of document.querySelectorAll('input')) {
  field.addEventListener('input', () => report({kind: 'input', field: field.id, value: field.value}));
}
window.addEventListener('load', () => {
  document.getElementById('first').focus();
  report({kind: 'loaded', focused: document.activeElement.id});
});
</script></body></html>"""

# A local page's own menu: a plain item, a check item and a submenu, each
# with an action; a right-click pops it up (at POPUP_AT: the pointer when
# empty). The page reports the menu event, each action and, for the check
# item, its state afterwards.
PAGE_MENU = """
window.addEventListener('load', async () => {
  const {Menu, MenuItem, CheckMenuItem, IconMenuItem, Submenu, PredefinedMenuItem} = window.__KEEL__.menu;
  // A plain red square, easy to find on the screen.
  const red = new Uint8Array(4 * 4 * 4).map((_, i) => (i % 4 === 0 || i % 4 === 3 ? 255 : 0));
  const emblem = await window.__KEEL__.image.Image.new(red, 4, 4);
  const action = (id) => report({kind: 'happened', what: 'action', id});
  const wrap = await CheckMenuItem.new({id: 'wrap', text: 'Word &Wrap', checked: false, action});
  await window.__KEEL__.event.listen('keel://menu-event', async (event) => {
    report({kind: 'happened', what: 'event', id: event.payload});
    if (event.payload === 'wrap') report({kind: 'happened', what: 'checked', id: await wrap.isChecked()});
  });
  const menu = await Menu.new({items: [
    await MenuItem.new({id: 'open', text: 'Open Thing', accelerator: 'CmdOrCtrl+O', action}),
    await PredefinedMenuItem.new({item: 'Separator'}),
    wrap,
    await Submenu.new({text: 'More', items: [await MenuItem.new({id: 'deep', text: 'Deep Item', action})]}),
    await IconMenuItem.new({id: 'iconic', text: 'Iconic', icon: emblem, action}),
  ]});
  window.addEventListener('contextmenu', (event) => {
    event.preventDefault();
    menu.popup(POPUP_AT).then(() => report({kind: 'popped-up'}),
                      (e) => report({kind: 'page-error', message: 'popup: ' + String(e)}));
  });
  report({kind: 'ready'});
});
"""


def shown_items(menu: Accessible) -> list:
    return [SEPARATOR if item.role == "separator" else (item.name, item.shortcut()) for item in menu.children()]


class ApplicationMenuTest(AppTestCase):
    def test_menu_bar_shows_the_default_menu(self):
        app = self.launch(executable=options.shipped, env=ACCESSIBLE_ENV)
        window = self.main_window(app)
        tree = accessible_app(self.desktop, app.pid)
        bar = tree.find("menu bar")
        # It sits at the top of the window, above the page.
        self.assertEqual(bar.extents().y, window.geometry().y)

        submenus = bar.children()
        self.assertEqual([(menu.name, shown_items(menu)) for menu in submenus], DEFAULT_MENU)
        # Every item is enabled even though nothing in the page is selected
        # or editable: the model decides, not the page's state.
        for menu in submenus:
            for item in [menu, *menu.children()]:
                if item.role != "separator":
                    self.assertIn(STATE_SENSITIVE, item.states(), f"{item.name!r} is disabled")

        # For a human: the Edit submenu open.
        window.activate()
        bar.find("menu", "Edit").click()
        bar.find(name="Select All")
        self.snapshot("edit-menu-open")
        self.desktop.run(["xdotool", "key", "Escape"])

    def test_about_item_opens_the_about_dialog(self):
        app = self.launch(executable=options.shipped, env=ACCESSIBLE_ENV)
        window = self.main_window(app)
        tree = accessible_app(self.desktop, app.pid)
        # F10 opens the first submenu; Down and Return choose its first item
        # (the items' labels are checked with the rest of the menu bar).
        window.key("F10")
        tree.find("menu", "MarlTide").find(name=lambda name: name.startswith("About"))  # the submenu is open
        self.desktop.run(["xdotool", "key", "Down", "Return"])

        about = wait_until(lambda: next((w for w in visible_windows(self.desktop, app.pid) if w.wid != window.wid),
                                        None), 10, "a second window")
        self.assertEqual(about.title(), "About MarlTide")
        dialog = tree.find("dialog", "About MarlTide")
        # The name and the version, and nothing else: no copyright, no
        # comments, no web site.
        labels = [label.name for label in dialog.descendants("label") if STATE_SHOWING in label.states()]
        self.assertEqual(labels, ["MarlTide", "0.1.0"])
        self.snapshot("about-dialog")

        dialog.find("push button", "Close").click()
        wait_until(lambda: len(visible_windows(self.desktop, app.pid)) == 1, 5, "the About dialog to close")
        self.assertTrue(app.running())

    def test_edit_items_act_on_the_page(self):
        url = self.server.add_page("/", EDITING_PAGE)
        app = self.launch("--url", url, env=ACCESSIBLE_ENV)
        window = self.main_window(app)
        self.assertEqual(self.wait_report(app, "loaded")["focused"], "first")
        tree = accessible_app(self.desktop, app.pid)
        window.activate()

        # Select All and Copy from the menu, paste with the shortcut.
        self.choose(tree, "Edit", "Select All")
        self.choose(tree, "Edit", "Copy")
        window.key("Tab", "ctrl+v")
        self.wait_for_field(app, "second", "hello menu")

        # Cut from the menu empties the first field; Paste from the menu
        # appends what was cut to the second.
        window.key("shift+Tab")
        self.choose(tree, "Edit", "Select All")
        self.choose(tree, "Edit", "Cut")
        self.wait_for_field(app, "first", "")
        window.key("Tab", "End")
        self.choose(tree, "Edit", "Paste")
        self.wait_for_field(app, "second", "hello menuhello menu")

    def test_window_items_act_on_the_window(self):
        url = self.server.add_page("/", EDITING_PAGE)
        app = self.launch("--url", url, env=ACCESSIBLE_ENV)
        window = self.main_window(app)
        tree = accessible_app(self.desktop, app.pid)

        def states_after(submenu: str, item, expected: set[str], absent: frozenset = frozenset()) -> None:
            window.activate()
            self.choose(tree, submenu, item)
            wait_until(lambda: expected <= window.wm_states() and not absent & window.wm_states(), 5,
                       f"{submenu} > {item} to leave the window {sorted(expected)}, not {sorted(absent)}")

        maximized = {"MAXIMIZED_VERT", "MAXIMIZED_HORZ"}
        states_after("View", "Toggle Full Screen", {"FULLSCREEN"})
        states_after("View", "Toggle Full Screen", set(), {"FULLSCREEN"})
        states_after("Window", "Zoom", maximized)
        states_after("Window", "Zoom", set(), maximized)
        states_after("Window", "Minimize", {"HIDDEN"})
        states_after("MarlTide", lambda name: name.startswith("Hide"), {"HIDDEN"})
        # The Window submenu's own Close Window item closes the window, which
        # ends the app.
        window.activate()
        self.choose(tree, "Window", "Close Window")
        self.assert_exits(app, 0)

    def choose(self, tree: Accessible, submenu: str, item) -> None:
        """Clicks the submenu's title in the menu bar, then the item."""
        menu = tree.find("menu bar").find("menu", submenu)
        menu.click()
        menu.find(name=item).click()

    def wait_for_field(self, app, field: str, value: str) -> None:
        seen = []
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            try:
                report = self.server.wait_report(deadline - time.monotonic(), "input", alive=app.running).value
            except TimeoutError:
                break
            seen.append(report)
            if report["field"] == field and report["value"] == value:
                return
        self.fail(f"{field} never became {value!r}; changes seen: {seen}")


class PageMenuTest(AppTestCase):
    def start(self, popup_at: str = ""):
        page_script = PAGE_MENU.replace("POPUP_AT", popup_at)
        script = write_local_page_script(self.server, page_script, self.profile.root / "page-menu.js")
        app = self.launch("--url", START_PAGE, "--page-script", str(script), env=ACCESSIBLE_ENV)
        window = self.main_window(app)
        self.wait_report(app, "ready")
        return app, window, accessible_app(self.desktop, app.pid)

    def pop_up(self, app, window, tree: Accessible, at: tuple[int, int] = (400, 300)) -> Accessible:
        """Right-clicks the page as a user does, the button held until the
        menu is up; returns the menu, which must still be open once the
        button comes up."""
        window.activate()
        self.desktop.run(["xdotool", "mousemove", "--window", str(window.wid), str(at[0]), str(at[1])])
        self.desktop.run(["xdotool", "mousedown", "3"])
        try:
            self.wait_report(app, "popped-up")
            time.sleep(0.2)
        finally:
            self.desktop.run(["xdotool", "mouseup", "3"])
        try:
            return tree.find("menu", "", timeout=3)
        except TimeoutError:
            pass
        self.fail("the menu closed when the right button came up")

    def red_pixels(self, area) -> int:
        """How many pure red pixels the screen shows in the area."""
        shot = self.artifacts / "menu-items.png"
        self.desktop.screenshot(shot)
        pixels = self.desktop.run(["convert", str(shot), "-crop", f"{area.width}x{area.height}+{area.x}+{area.y}",
                                   "+repage", "txt:-"], timeout=30)
        return sum(1 for line in pixels.splitlines() if "#FF0000FF" in line or "#FF0000 " in line)

    def happenings(self, count: int) -> list:
        """The next count things the page reports, and any that follow
        within a moment (there should be none)."""
        seen = []
        deadline = time.monotonic() + 10
        while len(seen) < count and time.monotonic() < deadline:
            try:
                seen.append(self.server.wait_report(deadline - time.monotonic(), "happened").value)
            except TimeoutError:
                break
        try:
            while True:
                seen.append(self.server.wait_report(1, "happened").value)
        except TimeoutError:
            pass
        return sorted((h["what"], h["id"]) for h in seen)

    def test_chosen_item_tells_the_page(self):
        def keyboard(menu: Accessible) -> None:
            self.desktop.run(["xdotool", "key", "Down", "Return"])

        def in_submenu(menu: Accessible) -> None:
            more = menu.find("menu", "More")
            more.point()
            more.find(name="Deep Item").click()

        # (case, how the item is chosen, its id)
        cases = [
            ("click", lambda menu: menu.find(name="Open Thing").click(), "open"),
            ("keyboard", keyboard, "open"),
            ("item in a submenu", in_submenu, "deep"),
        ]
        for name, choose, item_id in cases:
            with self.subTest(name):
                self.server.clear()
                app, window, tree = self.start()
                try:
                    menu = self.pop_up(app, window, tree)
                    self.assertEqual([(i.role, i.name, i.shortcut()) for i in menu.children()], [
                        ("menu item", "Open Thing", "<Primary>o"), ("separator", "", ""),
                        ("check menu item", "Word Wrap", ""), ("menu", "More", ""), ("menu item", "Iconic", "")])
                    # The icon item shows its image.
                    # The icon item shows its image (menu items hide their
                    # parts from the accessibility tree: look at the screen).
                    self.assertGreater(self.red_pixels(menu.find(name="Iconic").extents()), 100)
                    self.assertEqual(self.red_pixels(menu.find(name="Open Thing").extents()), 0)
                    choose(menu)
                    # The menu event and the item's own action, once each.
                    self.assertEqual(self.happenings(2), [("action", item_id), ("event", item_id)])
                finally:
                    app.stop()

    def test_check_item_flips_each_time_it_is_chosen(self):
        app, window, tree = self.start()
        for expected in (True, False):
            wrap = self.pop_up(app, window, tree).find(name="Word Wrap")
            # The check mark shows the state before the click.
            self.assertEqual(STATE_CHECKED in wrap.states(), not expected)
            wrap.click()
            self.assertEqual(self.happenings(3), [("action", "wrap"), ("checked", expected), ("event", "wrap")])

    def test_menu_opens_where_asked(self):
        click = (400, 300)
        # (case, the page's popup argument, where the menu's top-left corner
        # goes, relative to the window's client area)
        cases = [
            ("at the pointer", "", click),
            ("at a point of the window", "{Logical: {x: 120, y: 90}}", (120, 90)),
        ]
        for name, popup_at, corner in cases:
            with self.subTest(name):
                self.server.clear()
                app, window, tree = self.start(popup_at)
                try:
                    area = window.geometry()
                    placed = self.pop_up(app, window, tree, at=click).extents()
                    self.assertEqual((placed.x, placed.y), (area.x + corner[0], area.y + corner[1]))
                finally:
                    app.stop()

    def test_escape_closes_the_menu_without_a_choice(self):
        app, window, tree = self.start()
        self.pop_up(app, window, tree)
        self.snapshot("page-menu-open")
        self.desktop.run(["xdotool", "key", "Escape"])
        wait_until(lambda: not tree.descendants("menu", ""), 5, "the menu to close")
        self.assertEqual(self.happenings(0), [])
        # The page can still pop it up and use it.
        self.pop_up(app, window, tree).find(name="Open Thing").click()
        self.assertEqual(self.happenings(2), [("action", "open"), ("event", "open")])
        # Popping up is quiet: nothing goes to standard error.
        self.assertEqual(app.stderr, "")


if __name__ == "__main__":
    main()
