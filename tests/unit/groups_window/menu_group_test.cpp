/*
 * Drives MenuGroup through the fixture's calls from the page in main. It covers the new command
 * for every kind, editing item lists, per-kind properties, installing app and window menus, the
 * default menu, popups, the platform registrations and commands the group does not own. Items are
 * referred to by rid and kind, and list answers are [rid, id, kind] triples or null. Rendered
 * menus are read back from the fake window system, which records every menu the group installs or
 * pops up.
 */
#include <algorithm>
#include <cctype>

#include "menu_fixture.h"

namespace keel {
namespace {

using testing::MenuGroupTest;

// True only for a non-empty string of ASCII digits. Each char is cast to unsigned char before
// isdigit, which is undefined for negative values.
bool is_decimal(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// new answers [rid, id]. Without an explicit id the id is a decimal number, drawn from a counter.
TEST_F(MenuGroupTest, NewAnswersRidAndIdForEveryKind) {
    for (const char* kind : {"Menu", "MenuItem", "Submenu", "Check", "Icon"}) {
        const Json drawn = ok("new", {{"kind", kind}, {"options", {{"text", "x"}}}});
        ASSERT_TRUE(drawn.is_array() && drawn.size() == 2) << kind;
        EXPECT_TRUE(drawn[0].is_number_unsigned()) << kind;
        EXPECT_TRUE(is_decimal(drawn[1].get<std::string>())) << kind << " draws its id from the counter";
        const Json named = ok("new", {{"kind", kind}, {"options", {{"id", "chosen"}}}});
        EXPECT_EQ(named[1], "chosen") << kind;
        // A second item of the same kind gets a different rid, even though only its options
        // differ.
        EXPECT_NE(named[0], drawn[0]) << kind;
    }
    // Predefined needs an item name, so it is checked apart from the loop. Its id also comes from
    // the counter.
    const Json copy = ok("new", {{"kind", "Predefined"}, {"options", {{"item", "Copy"}}}});
    EXPECT_TRUE(is_decimal(copy[1].get<std::string>()));
    // Without options at all: an empty menu.
    EXPECT_TRUE(ok("new", {{"kind", "Menu"}})[0].is_number_unsigned());
}

// A missing top-level key is reported as "missing required key". A value of the wrong shape names
// the key and the command and then gives the type error, including for keys nested inside options
// or an About item.
TEST_F(MenuGroupTest, NewRefusesBadArguments) {
    const struct {
        Json payload;
        const char* message;
    } cases[] = {
        {{{"options", Json::object()}}, "command new missing required key kind"},
        {{{"kind", "Tray"}}, "invalid args `kind` for command `new`: unknown menu item kind `Tray`"},
        {{{"kind", "MenuItem"}, {"options", {1}}},
         "invalid args `options` for command `new`: invalid type: sequence, expected a map"},
        {{{"kind", "MenuItem"}, {"options", {{"text", 1}}}},
         "invalid args `text` for command `new`: invalid type: integer `1`, expected a string"},
        {{{"kind", "Check"}, {"options", {{"checked", "yes"}}}},
         "invalid args `checked` for command `new`: invalid type: string \"yes\", expected a boolean"},
        {{{"kind", "MenuItem"}, {"options", {{"accelerator", "Ctrl+Nope"}}}},
         "invalid args `accelerator` for command `new`: invalid accelerator `Ctrl+Nope`: unknown key `Nope`"},
        {{{"kind", "Predefined"}, {"options", Json::object()}}, "command new missing required key item"},
        {{{"kind", "Predefined"}, {"options", {{"item", "Bogus"}}}},
         "invalid args `item` for command `new`: unknown predefined item \"Bogus\""},
        {{{"kind", "Menu"}, {"options", {{"items", {{9999, "MenuItem"}}}}}}, "resource id 9999 not found"},
        {{{"kind", "Menu"}, {"options", {{"items", {{1, "Thing"}}}}}},
         "invalid args `items` for command `new`: unknown menu item kind \"Thing\""},
        {{{"kind", "Menu"}, {"options", {{"items", {"x"}}}}},
         "invalid args `items` for command `new`: expected a menu item reference [rid, kind]"},
        {{{"kind", "MenuItem"}, {"handler", "__CHANNEL__:x"}},
         "invalid args `handler` for command `new`: invalid channel value `__CHANNEL__:x`, expected a string in the "
         "`__CHANNEL__:ID` format"},
    };
    // The payload is dumped into any failure so the row that failed can be found.
    for (const auto& c : cases) EXPECT_EQ(fail("new", c.payload), c.message) << c.payload.dump();
}

TEST_F(MenuGroupTest, PredefinedItemsUseTheCatalogue) {
    // Makes a Predefined item with the given options and reads back its text.
    const auto text_of = [&](const Json& options) {
        const std::uint32_t rid = make("Predefined", options);
        return ok("text", {{"rid", rid}, {"kind", "Predefined"}});
    };
    // The catalogue text keeps the & mnemonic marker.
    EXPECT_EQ(text_of({{"item", "Copy"}}), "&Copy");
    // Quit and About take the app name, "MarlTide" as set by the fixture. An explicit text
    // replaces the catalogue text.
    EXPECT_EQ(text_of({{"item", "Quit"}}), "Quit MarlTide");
    EXPECT_EQ(text_of({{"item", "Copy"}, {"text", "Duplicate"}}), "Duplicate");
    EXPECT_EQ(text_of({{"item", {{"About", nullptr}}}}), "About MarlTide");

    // About with its own metadata. Version is not given, so it must stay absent rather than be
    // filled in from the package.
    const std::uint32_t about = make("Predefined", {{"item", {{"About", {{"name", "N"}, {"authors", {"A", "B"}}}}}}});
    const std::uint32_t menu = make("Menu", {{"items", {{about, "Predefined"}}}});
    ok("set_as_app_menu", {{"rid", menu}});
    // Read from the rendered app menu, which shows what the window system was actually given.
    const auto& item = std::get<PredefinedItem>(host.windows.app_menu->items().at(0));
    EXPECT_EQ(item.kind, PredefinedKind::about);
    ASSERT_TRUE(item.about.has_value());
    EXPECT_EQ(item.about->name, "N");
    EXPECT_EQ(item.about->authors, (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(item.about->version.has_value());

    // authors must be a list of strings; a single string is refused with its own message.
    EXPECT_EQ(fail("new", {{"kind", "Predefined"}, {"options", {{"item", {{"About", {{"authors", "A"}}}}}}}}),
              "invalid args `authors` for command `new`: invalid type: string \"A\", expected a sequence of strings");
}

// Inline entries pick their kind from their keys: checked means Check, item means Predefined,
// items means Submenu, icon means Icon, and anything else is a MenuItem.
TEST_F(MenuGroupTest, BuildsAndEditsItemLists) {
    const std::uint32_t a = make("MenuItem", {{"id", "a"}});
    const std::uint32_t b = make("Check", {{"id", "b"}});
    const std::uint32_t c = make("Icon", {{"id", "c"}});
    // Inline options make new items; their kind follows from their keys.
    const std::uint32_t sub = make("Submenu", {{"id", "sub"},
                                               {"items",
                                                {{a, "MenuItem"},
                                                 {{"id", "in-check"}, {"checked", true}},
                                                 {{"id", "in-copy"}, {"item", "Copy"}},
                                                 {{"id", "in-sub"}, {"items", Json::array()}},
                                                 {{"id", "in-icon"}, {"icon", 2}},
                                                 {{"id", "in-plain"}, {"text", "t"}}}}});
    const Json sub_ref = {{"rid", sub}, {"kind", "Submenu"}};
    // Lists the submenu's entries as "id:kind" strings, taken from the [rid, id, kind] triples
    // that items answers.
    const auto ids_and_kinds = [&]() {
        std::vector<std::string> out;
        for (const Json& info : ok("items", sub_ref)) {
            out.push_back(info[1].get<std::string>() + ":" + info[2].get<std::string>());
        }
        return out;
    };
    using Lines = std::vector<std::string>;
    EXPECT_EQ(ids_and_kinds(), (Lines{"a:MenuItem", "in-check:Check", "in-copy:Predefined", "in-sub:Submenu",
                                      "in-icon:Icon", "in-plain:MenuItem"}));

    // After prepend the list is [b, a, ...], so inserting at position 2 puts c right after a.
    // Appending c again makes the same item appear twice.
    ok("prepend", {{"rid", sub}, {"kind", "Submenu"}, {"items", {{b, "Check"}}}});
    ok("insert", {{"rid", sub}, {"kind", "Submenu"}, {"items", {{c, "Icon"}}}, {"position", 2}});
    ok("append", {{"rid", sub}, {"kind", "Submenu"}, {"items", {{c, "Icon"}}}});
    EXPECT_EQ(ids_and_kinds(), (Lines{"b:Check", "a:MenuItem", "c:Icon", "in-check:Check", "in-copy:Predefined",
                                      "in-sub:Submenu", "in-icon:Icon", "in-plain:MenuItem", "c:Icon"}));

    // remove takes the first occurrence; remove_at answers what it removed.
    ok("remove", {{"rid", sub}, {"kind", "Submenu"}, {"item", {c, "Icon"}}});
    // remove took the first c, at index 2. remove_at 0 then removes b and answers its triple.
    EXPECT_EQ(ok("remove_at", {{"rid", sub}, {"kind", "Submenu"}, {"position", 0}}), (Json{b, "b", "Check"}));
    // Seven entries remain, so position 7 is one past the end; remove_at answers null for it
    // instead of failing.
    EXPECT_EQ(ok("remove_at", {{"rid", sub}, {"kind", "Submenu"}, {"position", 7}}), Json());
    EXPECT_EQ(ids_and_kinds(), (Lines{"a:MenuItem", "in-check:Check", "in-copy:Predefined", "in-sub:Submenu",
                                      "in-icon:Icon", "in-plain:MenuItem", "c:Icon"}));

    // get searches depth first, the menu's own entries before those of its submenus.
    const std::uint32_t deep = make("MenuItem", {{"id", "deep"}});
    // deep is appended to sub after menu was made, and get still finds it. This shows the menu
    // refers to sub rather than a copy of it.
    const std::uint32_t menu = make("Menu", {{"items", {{sub, "Submenu"}}}});
    ok("append", {{"rid", sub}, {"kind", "Submenu"}, {"items", {{deep, "MenuItem"}}}});
    EXPECT_EQ(ok("get", {{"rid", menu}, {"kind", "Menu"}, {"id", "deep"}}), (Json{deep, "deep", "MenuItem"}));
    EXPECT_EQ(ok("get", {{"rid", menu}, {"kind", "Menu"}, {"id", "sub"}}), (Json{sub, "sub", "Submenu"}));
    EXPECT_EQ(ok("get", {{"rid", menu}, {"kind", "Menu"}, {"id", "missing"}}), Json());
}

// Each refused edit must leave the menus as they were.
TEST_F(MenuGroupTest, RefusesEditsThatBreakTheTree) {
    const std::uint32_t item = make("MenuItem");
    const std::uint32_t outer = make("Submenu");
    const std::uint32_t inner = make("Submenu");
    const std::uint32_t menu = make("Menu");
    // outer now contains inner, so adding outer to inner would form a cycle, which the group
    // checks through nested submenus as well.
    ok("append", {{"rid", outer}, {"kind", "Submenu"}, {"items", {{inner, "Submenu"}}}});
    const struct {
        const char* command;
        Json payload;
        std::string message;
    } cases[] = {
        {"append",
         {{"rid", outer}, {"kind", "Submenu"}, {"items", {{outer, "Submenu"}}}},
         "a menu cannot contain itself"},
        {"append",
         {{"rid", inner}, {"kind", "Submenu"}, {"items", {{outer, "Submenu"}}}},
         "a menu cannot contain itself"},
        {"append",
         {{"rid", outer}, {"kind", "Submenu"}, {"items", {{menu, "Menu"}}}},
         "invalid args `items` for command `append`: a menu cannot be an item"},
        {"append", {{"rid", item}, {"kind", "MenuItem"}, {"items", Json::array()}}, "a MenuItem holds no items"},
        {"insert",
         {{"rid", outer}, {"kind", "Submenu"}, {"items", {{item, "MenuItem"}}}, {"position", 2}},
         "position 2 is out of range"},
        {"insert",
         {{"rid", outer}, {"kind", "Submenu"}, {"items", {{item, "MenuItem"}}}, {"position", -1}},
         "invalid args `position` for command `insert`: invalid type: integer `-1`, expected an unsigned 32-bit "
         "integer"},
        {"remove", {{"rid", outer}, {"kind", "Submenu"}, {"item", {item, "MenuItem"}}}, "the item is not in the menu"},
        {"items",
         {{"rid", item}, {"kind", "Check"}},
         "resource id " + std::to_string(item) + " is not of the expected kind"},
        {"items", {{"rid", 424242}, {"kind", "Menu"}}, "resource id 424242 not found"},
        {"items", {{"kind", "Menu"}}, "command items missing required key rid"},
    };
    // The command and payload are streamed into any failure so the failing row is named.
    for (const auto& c : cases) EXPECT_EQ(fail(c.command, c.payload), c.message) << c.command << c.payload.dump();
    // Nothing was changed by the refused edits.
    EXPECT_EQ(ok("items", {{"rid", outer}, {"kind", "Submenu"}}).size(), 1u);
    EXPECT_EQ(ok("items", {{"rid", inner}, {"kind", "Submenu"}}).size(), 0u);
}

TEST_F(MenuGroupTest, PropertiesExistOnlyWhereTheKindHasThem) {
    const std::uint32_t check = make("Check", {{"text", "&Wrap"}, {"checked", true}, {"enabled", false}});
    const Json ref = {{"rid", check}, {"kind", "Check"}};
    // Copies the item reference and merges in the extra keys for a setter.
    const auto with = [&](Json extra) {
        Json payload = ref;
        payload.update(extra);
        return payload;
    };
    EXPECT_EQ(ok("text", ref), "&Wrap");
    EXPECT_EQ(ok("is_checked", ref), true);
    EXPECT_EQ(ok("is_enabled", ref), false);
    ok("set_text", with({{"text", "Wrap lines"}}));
    ok("set_checked", with({{"checked", false}}));
    ok("set_enabled", with({{"enabled", true}}));
    EXPECT_EQ(ok("text", ref), "Wrap lines");
    EXPECT_EQ(ok("is_checked", ref), false);
    EXPECT_EQ(ok("is_enabled", ref), true);
    // A setter checks the type of its value with the same message form as new.
    EXPECT_EQ(fail("set_checked", with({{"checked", 1}})),
              "invalid args `checked` for command `set_checked`: invalid type: integer `1`, expected a boolean");
    // Without the value key the setter fails as a missing key.
    EXPECT_EQ(fail("set_text", ref), "command set_text missing required key text");

    const std::uint32_t menu = make("Menu");
    const std::uint32_t item = make("MenuItem");
    const std::uint32_t copy = make("Predefined", {{"item", "Copy"}});
    const std::uint32_t submenu = make("Submenu");
    const struct {
        const char* command;
        std::uint32_t rid;
        const char* kind;
        const char* message;
    } refusals[] = {
        {"text", menu, "Menu", "a Menu does not support text"},
        {"set_text", menu, "Menu", "a Menu does not support set_text"},
        {"is_enabled", copy, "Predefined", "a Predefined does not support is_enabled"},
        {"is_checked", item, "MenuItem", "a MenuItem does not support is_checked"},
        {"set_accelerator", submenu, "Submenu", "a Submenu does not support set_accelerator"},
        {"set_icon", item, "MenuItem", "a MenuItem does not support set_icon"},
    };
    // Every call carries text and icon, so each refusal can only come from the kind lacking the
    // property, not from a missing argument.
    for (const auto& r : refusals) {
        EXPECT_EQ(fail(r.command, {{"rid", r.rid}, {"kind", r.kind}, {"text", "x"}, {"icon", nullptr}}), r.message)
            << r.command;
    }
}

// An installed menu is rendered again when an item inside it changes, so the window system always
// shows the current state.
TEST_F(MenuGroupTest, InstalledMenusFollowChangesToTheirItems) {
    const std::uint32_t item = make("MenuItem", {{"id", "save"}, {"text", "Save"}});
    const std::uint32_t icon = make("Icon", {{"id", "pic"}});
    const std::uint32_t file = make("Submenu", {{"text", "&File"}, {"items", {{item, "MenuItem"}, {icon, "Icon"}}}});
    const std::uint32_t menu = make("Menu", {{"id", "bar"}, {"items", {{file, "Submenu"}}}});
    const std::uint32_t spare = make("MenuItem");

    // The first install answers null, because no earlier app menu was set from a page.
    EXPECT_EQ(ok("set_as_app_menu", {{"rid", menu}}), Json()) << "no earlier menu came from a page";
    ASSERT_TRUE(host.windows.app_menu.has_value());
    EXPECT_EQ(host.windows.app_menu->id(), "bar");
    // The submenu is read again on every call, because each change installs a newly rendered menu
    // in the fake.
    const auto shown = [&]() -> const Submenu& { return std::get<Submenu>(host.windows.app_menu->items().at(0)); };
    EXPECT_EQ(shown().title, "&File");
    EXPECT_EQ(std::get<NormalItem>(shown().items.at(0)).text, "Save");

    ok("set_text", {{"rid", item}, {"kind", "MenuItem"}, {"text", "Save All"}});
    ok("set_accelerator", {{"rid", item}, {"kind", "MenuItem"}, {"accelerator", "CmdOrCtrl+Shift+S"}});
    // The fixture's image loader makes rid 3 a 3 x 1 image, so the rendered icon width must be 3.
    ok("set_icon", {{"rid", icon}, {"kind", "Icon"}, {"icon", 3}});
    const auto& save = std::get<NormalItem>(shown().items.at(0));
    EXPECT_EQ(save.text, "Save All");
    ASSERT_TRUE(save.accelerator.has_value());
    // CmdOrCtrl+Shift+S renders as key "S" with the command and shift modifiers set.
    EXPECT_EQ(save.accelerator->key, "S");
    EXPECT_TRUE(save.accelerator->modifiers.command && save.accelerator->modifiers.shift);
    ASSERT_TRUE(std::get<IconItem>(shown().items.at(1)).icon.has_value());
    EXPECT_EQ(std::get<IconItem>(shown().items.at(1)).icon->width(), 3u);

    // A null accelerator clears the accelerator. The appended spare item makes the file submenu
    // three entries long.
    ok("set_accelerator", {{"rid", item}, {"kind", "MenuItem"}, {"accelerator", nullptr}});
    ok("append", {{"rid", file}, {"kind", "Submenu"}, {"items", {{spare, "MenuItem"}}}});
    EXPECT_FALSE(std::get<NormalItem>(shown().items.at(0)).accelerator.has_value());
    EXPECT_EQ(shown().items.size(), 3u);

    // Changes to items outside the installed menu leave it alone.
    const Menu before = *host.windows.app_menu;
    const std::uint32_t loose = make("MenuItem");
    ok("set_text", {{"rid", loose}, {"kind", "MenuItem"}, {"text", "elsewhere"}});
    EXPECT_EQ(host.windows.app_menu->items().size(), before.items().size());

    // Installing another menu answers the one it replaces.
    const std::uint32_t next = make("Menu", {{"id", "next"}});
    // Replacing the app menu answers the [rid, id] of the menu it replaced.
    EXPECT_EQ(ok("set_as_app_menu", {{"rid", next}}), (Json{menu, "bar"}));
    EXPECT_EQ(host.windows.app_menu->id(), "next");
    // Only a Menu can be the app menu, so the Submenu is refused by kind.
    EXPECT_EQ(fail("set_as_app_menu", {{"rid", file}}),
              "resource id " + std::to_string(file) + " is not of the expected kind");
}

// A null or missing window means the caller's window, "main".
TEST_F(MenuGroupTest, WindowMenusArePerWindow) {
    const std::uint32_t first = make("Menu", {{"id", "first"}});
    const std::uint32_t second = make("Menu", {{"id", "second"}});
    EXPECT_EQ(ok("set_as_window_menu", {{"rid", first}, {"window", nullptr}}), Json());
    EXPECT_EQ(ok("set_as_window_menu", {{"rid", second}, {"window", "second"}}), Json());
    // Setting main's menu again answers the menu it replaced there. The menu set on "second" stays
    // a separate entry.
    EXPECT_EQ(ok("set_as_window_menu", {{"rid", second}}), (Json{first, "first"}));
    EXPECT_EQ(host.windows.window_menus.at("main").id(), "second");
    EXPECT_EQ(host.windows.window_menus.at("second").id(), "second");
    // Naming a window the fake does not know is refused.
    EXPECT_EQ(fail("set_as_window_menu", {{"rid", first}, {"window", "gone"}}), "window not found");
}

// create_default answers the new menu but installs nothing until set_as_app_menu is called.
TEST_F(MenuGroupTest, DefaultMenuIsMadeButNotInstalled) {
    const Json answer = ok("create_default", Json::object());
    EXPECT_FALSE(host.windows.app_menu.has_value());
    const Json submenus = ok("items", {{"rid", answer[0]}, {"kind", "Menu"}});
    // Six submenus: one titled with the app name, then File, Edit, View, Window and Help.
    ASSERT_EQ(submenus.size(), 6u);
    std::vector<std::string> titles;
    for (const Json& info : submenus) {
        EXPECT_EQ(info[2], "Submenu");
        titles.push_back(ok("text", {{"rid", info[0]}, {"kind", "Submenu"}}).get<std::string>());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"MarlTide", "File", "Edit", "View", "Window", "Help"}));
    // The Window and Help submenus carry the fixed ids window_menu_id and help_menu_id.
    EXPECT_EQ(submenus[4][1], std::string(window_menu_id));
    EXPECT_EQ(submenus[5][1], std::string(help_menu_id));
    const Json app_items = ok("items", {{"rid", submenus[0][0]}, {"kind", "Submenu"}});
    EXPECT_EQ(ok("text", {{"rid", app_items[0][0]}, {"kind", "Predefined"}}), "About MarlTide");

    // Installing it renders the same entries, predefined items included.
    ok("set_as_app_menu", {{"rid", answer[0]}});
    // The Edit submenu is index 2. Its first entry is the predefined undo item, and the entry at
    // index 3 carries the label "Cu&t".
    const auto& edit = std::get<Submenu>(host.windows.app_menu->items().at(2));
    EXPECT_EQ(std::get<PredefinedItem>(edit.items.at(0)).kind, PredefinedKind::undo);
    EXPECT_EQ(std::get<PredefinedItem>(edit.items.at(3)).label, "Cu&t");
}

// A popup defaults to the caller's window, "main", and a null at leaves the position to the window
// system.
TEST_F(MenuGroupTest, PopupOpensTheEntriesInAWindow) {
    const std::uint32_t item = make("MenuItem", {{"id", "one"}});
    const std::uint32_t menu = make("Menu", {{"items", {{item, "MenuItem"}}}});
    const std::uint32_t submenu = make("Submenu", {{"items", {{item, "MenuItem"}}}});
    ok("popup", {{"rid", menu}, {"kind", "Menu"}, {"window", nullptr}, {"at", nullptr}});
    ok("popup",
       {{"rid", submenu}, {"kind", "Submenu"}, {"window", "second"}, {"at", {{"Logical", {{"x", 10}, {"y", 20.5}}}}}});
    ok("popup", {{"rid", menu}, {"kind", "Menu"}, {"at", {{"Physical", {{"x", 3}, {"y", 4}}}}}});
    ASSERT_EQ(host.windows.popups.size(), 3u);
    EXPECT_EQ(host.windows.popups[0].window, "main");
    EXPECT_FALSE(host.windows.popups[0].at.has_value());
    EXPECT_EQ(std::get<NormalItem>(host.windows.popups[0].menu.items().at(0)).id, "one");
    EXPECT_EQ(host.windows.popups[1].window, "second");
    ASSERT_TRUE(host.windows.popups[1].at.has_value());
    EXPECT_TRUE(host.windows.popups[1].at->logical);
    EXPECT_EQ(host.windows.popups[1].at->y, 20.5);
    EXPECT_FALSE(host.windows.popups[2].at->logical);
    EXPECT_EQ(std::get<NormalItem>(host.windows.popups[1].menu.items().at(0)).id, "one");

    // at must be an object with exactly one key, Logical or Physical, whose x and y are numbers. A
    // bare {x, y}, a string coordinate and both keys at once all get this one message.
    const std::string bad_at =
        "invalid args `at` for command `popup`: expected { Logical: { x, y } } or { Physical: { x, y } }";
    const struct {
        Json payload;
        std::string message;
    } cases[] = {
        {{{"rid", menu}, {"kind", "Menu"}, {"window", "gone"}}, "window not found"},
        {{{"rid", item}, {"kind", "MenuItem"}}, "a MenuItem holds no items"},
        {{{"rid", menu}, {"kind", "Menu"}, {"at", {{"x", 1}, {"y", 2}}}}, bad_at},
        {{{"rid", menu}, {"kind", "Menu"}, {"at", {{"Logical", {{"x", "1"}, {"y", 2}}}}}}, bad_at},
        {{{"rid", menu},
          {"kind", "Menu"},
          {"at", {{"Logical", {{"x", 1}, {"y", 2}}}, {"Physical", {{"x", 1}, {"y", 2}}}}}},
         bad_at},
        {{{"rid", menu}, {"kind", "Menu"}, {"window", 7}},
         "invalid args `window` for command `popup`: invalid type: integer `7`, expected a string"},
    };
    // The payload is dumped into any failure so the failing row is named.
    for (const auto& c : cases) EXPECT_EQ(fail("popup", c.payload), c.message) << c.payload.dump();
    // No refused popup was recorded, so the count is still the three successful ones.
    EXPECT_EQ(host.windows.popups.size(), 3u);
}

// These commands accept a Submenu and answer null, install nothing, and refuse a Menu by kind.
TEST_F(MenuGroupTest, PlatformMenuRegistrationsAreNoOpsForSubmenus) {
    const std::uint32_t submenu = make("Submenu");
    const std::uint32_t menu = make("Menu");
    for (const char* command : {"set_as_windows_menu_for_nsapp", "set_as_help_menu_for_nsapp"}) {
        EXPECT_EQ(ok(command, {{"rid", submenu}}), Json()) << command;
        EXPECT_EQ(fail(command, {{"rid", menu}}),
                  "resource id " + std::to_string(menu) + " is not of the expected kind");
    }
    EXPECT_FALSE(host.windows.app_menu.has_value());
}

// handle answers false and sends no reply, leaving the call to other handlers. Names match
// exactly, so "New" is not new.
TEST_F(MenuGroupTest, LeavesUnknownCommandsToDispatch) {
    for (const char* command : {"set_as_tray_menu", "", "New"}) {
        testing::ReplyLog log;
        CallRecord call = testing::call_from_main(command, Json::object(), log);
        EXPECT_FALSE(group->handle(call)) << command;
        EXPECT_TRUE(log.empty());
    }
}

// Built without options, so it has no image loader: a null icon is still accepted, but any real
// icon is refused with a fixed message.
TEST(MenuGroupWithoutImages, RefusesIconsButNotTheirAbsence) {
    testing::ShellHost host;
    MenuGroup group(std::make_shared<EventBus>(host));
    ASSERT_TRUE(group.setup(host, Json()).ok());
    const auto answer = [&](Json payload) {
        testing::ReplyLog log;
        CallRecord call = testing::call_from_main("new", std::move(payload), log);
        EXPECT_TRUE(group.handle(call));
        return log.only();
    };
    EXPECT_TRUE(answer({{"kind", "Icon"}, {"options", {{"icon", nullptr}}}}).is_ok());
    const Reply refused = answer({{"kind", "Icon"}, {"options", {{"icon", "/tmp/icon.png"}}}});
    EXPECT_FALSE(refused.is_ok());
    EXPECT_EQ(Json::parse(refused.json_text()), "images are not available");
}

}  // namespace
}  // namespace keel
