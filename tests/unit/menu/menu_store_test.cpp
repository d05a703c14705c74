#include <gtest/gtest.h>

#include "menu/menu_store.h"

namespace keel {
namespace {

TEST(MenuStore, CurrentMenuMustBeStoredAndFollowsReplacement) {
    MenuStore store;
    EXPECT_FALSE(store.current().has_value());
    const auto missing = store.set_current("7");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.message(), "menu 7 not found");

    Menu first("7");
    first.append(Submenu{"8", "File", true, {}});
    store.insert(first);
    ASSERT_TRUE(store.set_current("7").ok());
    EXPECT_EQ(store.current()->items().size(), 1U);

    // A menu stored again under the same identifier replaces the old one,
    // and the current slot, which names the menu, sees the new one.
    store.insert(Menu("7"));
    EXPECT_EQ(store.current_id(), "7");
    EXPECT_TRUE(store.current()->items().empty());

    EXPECT_TRUE(store.remove("7"));
    EXPECT_FALSE(store.current().has_value());
    EXPECT_FALSE(store.remove("7"));
}

}  // namespace
}  // namespace keel
