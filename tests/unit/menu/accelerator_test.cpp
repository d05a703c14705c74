/*
 * Tests parse_accelerator, which turns shortcut text into a Modifiers set and a canonical key
 * name. It also tests gtk_accelerator, which renders that parsed form as GTK accelerator text.
 * Successful cases check the parse and its rendering together, and failing cases check the exact
 * error message.
 */
#include <gtest/gtest.h>

#include "menu/accelerator.h"

namespace keel {
namespace {

TEST(Accelerator, ParsesShortcutTextAndRendersItForGtk) {
    const struct {
        const char* text;
        Modifiers modifiers;  // command, control, shift, alt
        const char* key;
        const char* gtk;
    } cases[] = {
        {"CmdOrCtrl+Shift+Z", {true, false, true, false}, "Z", "<Primary><Shift>z"},
        {"Ctrl+Cmd+F", {true, true, false, false}, "F", "<Primary><Control>f"},
        {"Meta+Q", {true, false, false, false}, "Q", "<Primary>q"},
        {"super+w", {true, false, false, false}, "W", "<Primary>w"},
        {"Option+Command+H", {true, false, false, true}, "H", "<Primary><Alt>h"},
        {"Alt+F4", {false, false, false, true}, "F4", "<Alt>F4"},
        {"Control + Shift + Tab", {false, true, true, false}, "Tab", "<Control><Shift>Tab"},
        {"CommandOrControl+Plus", {true, false, false, false}, "Plus", "<Primary>plus"},
        {"CmdOrCtrl++", {true, false, false, false}, "Plus", "<Primary>plus"},
        {"+", {}, "Plus", "plus"},
        {"Shift + +", {false, false, true, false}, "Plus", "<Shift>plus"},
        {"CmdOrCtrl+=", {true, false, false, false}, "=", "<Primary>equal"},
        {"CmdOrCtrl+-", {true, false, false, false}, "-", "<Primary>minus"},
        {"Shift+Return", {false, false, true, false}, "Enter", "<Shift>Return"},
        {"Esc", {}, "Escape", "Escape"},
        {"Ctrl+PageDown", {false, true, false, false}, "PageDown", "<Control>Page_Down"},
        {"ArrowLeft", {}, "Left", "Left"},
        {"F24", {}, "F24", "F24"},
        {"Cmd+0", {true, false, false, false}, "0", "<Primary>0"},
    };
    // CmdOrCtrl, Cmd, Meta, super, Command and CommandOrControl all set the command flag, rendered
    // as <Primary>, and Option sets alt. Names match without regard to case, and spaces around +
    // are ignored. Modifiers render in a fixed order whatever the input order. A + in key position
    // is the Plus key, so "CmdOrCtrl++" equals "CmdOrCtrl+Plus". Keys get canonical names (Return
    // to Enter, Esc to Escape, ArrowLeft to Left) and GTK names (plus, equal, minus, Page_Down),
    // with letters lowercased.
    for (const auto& c : cases) {
        const auto parsed = parse_accelerator(c.text);
        ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.message();
        EXPECT_EQ(parsed->modifiers, c.modifiers) << c.text;
        EXPECT_EQ(parsed->key, c.key) << c.text;
        EXPECT_EQ(gtk_accelerator(*parsed), c.gtk) << c.text;
    }
}

TEST(Accelerator, RejectsMalformedText) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "invalid accelerator ``: no key"},
        {"Ctrl+", "invalid accelerator `Ctrl+`: no key"},
        {"Ctrl+Shift", "invalid accelerator `Ctrl+Shift`: unknown key `Shift`"},
        {"Hyper+A", "invalid accelerator `Hyper+A`: unknown modifier `Hyper`"},
        {"A+Ctrl", "invalid accelerator `A+Ctrl`: unknown modifier `A`"},
        {"Ctrl++A", "invalid accelerator `Ctrl++A`: empty modifier"},
        {"+A", "invalid accelerator `+A`: empty modifier"},
        {"Ctrl+Cmd", "invalid accelerator `Ctrl+Cmd`: unknown key `Cmd`"},
        {"Ctrl+F25", "invalid accelerator `Ctrl+F25`: unknown key `F25`"},
        {"F0", "invalid accelerator `F0`: unknown key `F0`"},
        {"Ctrl+AB", "invalid accelerator `Ctrl+AB`: unknown key `AB`"},
        {"Ctrl+é", "invalid accelerator `Ctrl+é`: unknown key `é`"},
        {"Ctrl +", "invalid accelerator `Ctrl +`: no key"},
        {"++", "invalid accelerator `++`: empty modifier"},
    };
    // The last segment is the key and every earlier one must be a modifier. So a modifier name in
    // key position is an unknown key, and a key in modifier position is an unknown modifier. A +
    // directly followed by another + before the key leaves an empty modifier, while a trailing +
    // leaves no key. F24 is accepted, but F0 and F25 are not.
    for (const auto& c : cases) {
        const auto parsed = parse_accelerator(c.text);
        ASSERT_FALSE(parsed.ok()) << c.text;
        EXPECT_EQ(parsed.message(), c.message) << c.text;
    }
}

}  // namespace
}  // namespace keel
