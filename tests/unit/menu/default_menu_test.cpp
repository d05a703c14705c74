#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "menu/accelerator.h"
#include "menu/default_menu.h"

namespace keel {
namespace {

// The version has empty trailing text parts, so the About data shows it as "0.1.0".
PackageInfo marltide_package() {
    PackageInfo package;
    package.name = "MarlTide";
    package.version = Version{0, 1, 0, "", ""};
    package.package_name = "marltide-desktop";
    return package;
}

Menu default_menu(std::optional<std::string> app_name, const Config& config = {}) {
    auto menu = make_default_menu(marltide_package(), config, std::move(app_name));
    EXPECT_TRUE(menu.ok()) << menu.message();
    return std::move(menu).value();
}

const Submenu& submenu_at(const Menu& menu, std::size_t index) {
    // at() throws on an index out of range, and std::get throws std::bad_variant_access if the
    // item is not a Submenu, so a wrong shape fails the test by exception.
    return std::get<Submenu>(menu.items().at(index));
}

// "Shown label|gtk accelerator", or "---" for a separator.
std::vector<std::string> describe(const Submenu& submenu) {
    std::vector<std::string> lines;
    for (const auto& item : submenu.items) {
        // Every item of the default menu is expected to be predefined; any other item kind throws
        // here.
        const auto& predefined = std::get<PredefinedItem>(item);
        if (predefined.kind == PredefinedKind::separator) {
            lines.emplace_back("---");
            continue;
        }
        // Stored labels keep their & mnemonic markers, so they are stripped before comparison, and
        // a present accelerator is appended after a bar.
        std::string line = remove_mnemonics(predefined.label);
        if (predefined.accelerator) line += "|" + gtk_accelerator(*predefined.accelerator);
        lines.push_back(std::move(line));
    }
    return lines;
}

bool is_decimal(const std::string& id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

TEST(DefaultMenu, SubmenusItemsLabelsAndShortcutsInOrder) {
    using Lines = std::vector<std::string>;
    const struct {
        std::optional<std::string> app_name;
        const char *about, *hide, *quit;
    } names[] = {
        {"MarlTide", "About MarlTide", "Hide MarlTide|<Primary>h", "Quit MarlTide|<Primary>q"},
        {std::nullopt, "About", "Hide|<Primary>h", "Quit|<Primary>q"},
        {"", "About", "Hide|<Primary>h", "Quit|<Primary>q"},
    };
    // A missing or empty app name yields bare About, Hide and Quit labels, while a present one is
    // appended to them. In all three cases the first submenu's title is the package name.
    for (const auto& name : names) {
        SCOPED_TRACE(name.app_name.value_or("(none)"));
        const Menu menu = default_menu(name.app_name);
        ASSERT_EQ(menu.items().size(), 6U);
        const std::vector<std::pair<std::string, Lines>> expected = {
            {"MarlTide",
             {name.about, "---", "Services", "---", name.hide, "Hide Others|<Primary><Alt>h", "---", name.quit}},
            {"File", {"Close Window|<Primary>w"}},
            {"Edit",
             {"Undo|<Primary>z", "Redo|<Primary><Shift>z", "---", "Cut|<Primary>x", "Copy|<Primary>c",
              "Paste|<Primary>v", "Select All|<Primary>a"}},
            {"View", {"Toggle Full Screen|<Primary><Control>f"}},
            {"Window", {"Minimize|<Primary>m", "Zoom", "---", "Close Window|<Primary>w"}},
            {"Help", {}},
        };
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const Submenu& submenu = submenu_at(menu, i);
            EXPECT_EQ(remove_mnemonics(submenu.title), expected[i].first);
            EXPECT_TRUE(submenu.enabled);
            EXPECT_EQ(describe(submenu), expected[i].second) << expected[i].first;
            for (const auto& item : submenu.items) EXPECT_TRUE(std::get<PredefinedItem>(item).enabled);
        }
    }
}

TEST(DefaultMenu, IdentifiersComeFromTheCounterExceptWindowAndHelp) {
    const Menu menu = default_menu("MarlTide");
    // Collects the menu id, the ids of the first four submenus and every item id. Submenus 4 and 5
    // are left out because they use the fixed window_menu_id and help_menu_id.
    std::vector<std::string> drawn{menu.id()};
    for (std::size_t i = 0; i < menu.items().size(); ++i) {
        const Submenu& submenu = submenu_at(menu, i);
        if (i < 4) drawn.push_back(submenu.id);
        for (const auto& item : submenu.items) drawn.push_back(std::get<PredefinedItem>(item).id);
    }
    EXPECT_EQ(submenu_at(menu, 4).id, window_menu_id);
    EXPECT_EQ(submenu_at(menu, 5).id, help_menu_id);
    ASSERT_NE(menu.find_submenu(window_menu_id), nullptr);
    EXPECT_EQ(menu.find_submenu(window_menu_id)->title, "Window");

    // If any id repeated, the set would be smaller than the vector.
    const std::set<std::string> distinct(drawn.begin(), drawn.end());
    EXPECT_EQ(distinct.size(), drawn.size());
    // Drawing one more id after building shows that the counter has moved past every id in the
    // menu. Each id must be decimal, at least 1 and below this fresh value.
    const auto later = std::stoull(next_menu_id());
    for (const auto& id : drawn) {
        ASSERT_TRUE(is_decimal(id)) << id;
        EXPECT_GE(std::stoull(id), 1U);
        EXPECT_LT(std::stoull(id), later) << id;
    }
}

TEST(DefaultMenu, AboutCarriesNameAndVersionAndPackagingOnlyWhenSet) {
    // About is the first item of the first submenu and has no shortcut.
    const auto about_of = [](const Menu& menu) {
        const auto& item = std::get<PredefinedItem>(submenu_at(menu, 0).items.at(0));
        EXPECT_EQ(item.kind, PredefinedKind::about);
        EXPECT_FALSE(item.accelerator.has_value());
        return item.about.value();
    };

    const AboutData plain = about_of(default_menu("MarlTide"));
    EXPECT_EQ(plain.name, "MarlTide");
    EXPECT_EQ(plain.version, "0.1.0");
    EXPECT_FALSE(plain.copyright.has_value());
    EXPECT_FALSE(plain.authors.has_value());
    EXPECT_FALSE(plain.short_version.has_value());
    EXPECT_FALSE(plain.icon.has_value());

    Config config;
    config.copyright = "Copyright 2026 MarlTide";
    config.publisher = "MarlTide Ltd";
    const AboutData packaged = about_of(default_menu("MarlTide", config));
    EXPECT_EQ(packaged.copyright, "Copyright 2026 MarlTide");
    EXPECT_EQ(packaged.authors, std::vector<std::string>{"MarlTide Ltd"});
}

}  // namespace
}  // namespace keel
