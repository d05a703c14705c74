/*
 * Checks how a menu activation reported by the window system reaches the pages. It fires a menu
 * event for listeners and, when the item was made with a channel handler, a callback on that
 * channel. Activations arrive through the callback the group registers on the fake window system
 * once a menu is installed, and delivery is observed by counting the scripts the host was asked to
 * run. Items that are not in a shown menu, and activations that come after the group is destroyed,
 * deliver nothing.
 */
#include "event/event_target.h"
#include "menu_fixture.h"

namespace keel {
namespace {

using testing::MenuGroupTest;

class MenuEventsTest : public MenuGroupTest {
protected:
    // Subscribes the main page to menu events for any target. The scripts queued by listen are
    // then cleared, so every later count starts at zero.
    void SetUp() override {
        ASSERT_TRUE(events->listen("main", "main", std::string(menu_event_name), EventTarget::any(), 7).ok());
        host.scripts.clear();
    }

    // Scripts sent to pages that deliver a menu event, and channel messages.
    std::size_t count(std::string_view needle) const {
        // Counts scripts, not matches: one script that contains the needle twice still counts
        // once.
        return static_cast<std::size_t>(std::count_if(host.scripts.begin(), host.scripts.end(), [&](const auto& s) {
            return s.source.find(needle) != std::string::npos;
        }));
    }
    std::size_t menu_events_for(std::string_view id) const {
        // The exact text of the event script the bus sends for a menu activation with this id as
        // payload.
        return count("{event: \"keel://menu-event\", payload: \"" + std::string(id) + "\"}");
    }
};

TEST_F(MenuEventsTest, ChoosingAnInstalledItemNotifiesListenersAndItsChannel) {
    // The item is made through ok rather than make so that a channel handler can be passed.
    // created[0] is its rid.
    const Json created =
        ok("new", {{"kind", "MenuItem"}, {"options", {{"id", "save"}}}, {"handler", "__CHANNEL__:55"}});
    const std::uint32_t check = make("Check", {{"id", "wrap"}});
    const std::uint32_t menu =
        make("Menu", {{"items", {{created[0], "MenuItem"}, {check, "Check"}, {{"id", "inline"}, {"text", "x"}}}}});
    ok("set_as_app_menu", {{"rid", menu}});
    // Installing the menu is what registers the activation callback on the window system.
    ASSERT_TRUE(host.windows.activation);

    host.windows.activation("save");
    EXPECT_EQ(menu_events_for("save"), 1u);
    // The channel is called back with the item's id and index 0.
    EXPECT_EQ(count("runCallback(55, {message: \"save\", index: 0})"), 1u);

    // A check item follows the native one, which flipped itself.
    host.windows.activation("wrap");
    EXPECT_EQ(ok("is_checked", {{"rid", check}, {"kind", "Check"}}), true);
    host.windows.activation("wrap");
    EXPECT_EQ(ok("is_checked", {{"rid", check}, {"kind", "Check"}}), false);
    EXPECT_EQ(menu_events_for("wrap"), 2u);

    host.windows.activation("inline");
    EXPECT_EQ(menu_events_for("inline"), 1u);
    EXPECT_EQ(count("runCallback(55"), 1u) << "the channel hears only its own item";
}

// A loose item and an id that matches nothing both produce no script at all.
TEST_F(MenuEventsTest, ItemsOutsideShownMenusSendNothing) {
    make("MenuItem", {{"id", "loose"}});
    host.windows.activation("loose");
    host.windows.activation("nothing-by-this-id");
    EXPECT_TRUE(host.scripts.empty());
}

// The item sits in the app menu, in the window menu for "second" and twice in a popup, yet one
// activation produces one event.
TEST_F(MenuEventsTest, AnItemShownTwiceIsOneEvent) {
    const std::uint32_t item = make("MenuItem", {{"id", "twice"}});
    const std::uint32_t menu = make("Menu", {{"items", {{item, "MenuItem"}}}});
    const std::uint32_t popup = make("Submenu", {{"items", {{item, "MenuItem"}, {item, "MenuItem"}}}});
    ok("set_as_app_menu", {{"rid", menu}});
    ok("set_as_window_menu", {{"rid", menu}, {"window", "second"}});
    ok("popup", {{"rid", popup}, {"kind", "Submenu"}});
    host.windows.activation("twice");
    EXPECT_EQ(menu_events_for("twice"), 1u);
}

TEST_F(MenuEventsTest, ActivationsAfterTheGroupIsGoneAreIgnored) {
    const std::uint32_t item = make("MenuItem", {{"id", "late"}});
    ok("set_as_app_menu", {{"rid", make("Menu", {{"items", {{item, "MenuItem"}}}})}});
    ASSERT_TRUE(host.windows.activation);
    // The fake still holds the callback after the group is destroyed. Calling it must neither
    // deliver an event nor touch the destroyed group.
    group.reset();
    host.windows.activation("late");
    EXPECT_EQ(menu_events_for("late"), 0u);
}

}  // namespace
}  // namespace keel
