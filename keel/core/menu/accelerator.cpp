/*
 * Parses accelerator text such as "CmdOrCtrl+Shift+S" into modifier flags and a canonical key
 * name, and writes an Accelerator in GTK's accelerator syntax. parse_accelerator splits off the
 * last piece as the key, treating a "+" in the key position as the plus key. It then reads each
 * '+'-separated modifier without regard to case. canonical_key maps accepted spellings to a
 * canonical key through named_keys, and gdk_key_name maps that canonical name back through the
 * same table to a GDK key name.
 */
#include "menu/accelerator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "menu/trim.h"

namespace keel {

namespace {

struct NamedKey {
    std::string_view name;  // lower-case spelling accepted in accelerator text
    // This is the spelling stored in Accelerator::key. Several names can share one, as "esc" and
    // "escape" do.
    std::string_view canonical;
    // Entries that share a canonical name also share this value. gdk_key_name relies on that,
    // since it takes the first match.
    std::string_view gdk;
};

// Keys written as words, and punctuation keys (written as themselves).
constexpr std::array<NamedKey, 36> named_keys{{
    {"space", "Space", "space"},
    {"tab", "Tab", "Tab"},
    {"enter", "Enter", "Return"},
    {"return", "Enter", "Return"},
    {"escape", "Escape", "Escape"},
    {"esc", "Escape", "Escape"},
    {"backspace", "Backspace", "BackSpace"},
    {"delete", "Delete", "Delete"},
    {"del", "Delete", "Delete"},
    {"insert", "Insert", "Insert"},
    {"home", "Home", "Home"},
    {"end", "End", "End"},
    {"pageup", "PageUp", "Page_Up"},
    {"pagedown", "PageDown", "Page_Down"},
    {"up", "Up", "Up"},
    {"arrowup", "Up", "Up"},
    {"down", "Down", "Down"},
    {"arrowdown", "Down", "Down"},
    {"left", "Left", "Left"},
    {"arrowleft", "Left", "Left"},
    {"right", "Right", "Right"},
    {"arrowright", "Right", "Right"},
    {"plus", "Plus", "plus"},
    {"+", "Plus", "plus"},
    {"-", "-", "minus"},
    {"=", "=", "equal"},
    {",", ",", "comma"},
    {".", ".", "period"},
    {"/", "/", "slash"},
    {";", ";", "semicolon"},
    {"'", "'", "apostrophe"},
    {"[", "[", "bracketleft"},
    {"]", "]", "bracketright"},
    {"\\", "\\", "backslash"},
    {"`", "`", "grave"},
    {"minus", "-", "minus"},
}};

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Expects lower-case text. Repeating a modifier only sets the flag again, so "Ctrl+Control+A" is
// accepted.
bool set_modifier(Modifiers& modifiers, const std::string& name) {
    if (name == "cmd" || name == "command" || name == "cmdorctrl" || name == "commandorcontrol" ||
        name == "cmdorcontrol" || name == "commandorctrl" || name == "super" || name == "meta") {
        modifiers.command = true;
    } else if (name == "ctrl" || name == "control") {
        modifiers.control = true;
    } else if (name == "shift") {
        modifiers.shift = true;
    } else if (name == "alt" || name == "option") {
        modifiers.alt = true;
    } else {
        return false;
    }
    return true;
}

// "F1".."F24" in lower case, or nothing.
std::optional<int> function_key_number(const std::string& name) {
    // Requiring 'f' and a size of 2 or 3 limits this to "f1" through "f99" before the range test.
    if (name.size() < 2 || name.size() > 3 || name[0] != 'f') return std::nullopt;
    int number = 0;
    for (std::size_t i = 1; i < name.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(name[i])) == 0) return std::nullopt;
        number = number * 10 + (name[i] - '0');
    }
    // Rejects a leading zero, as in "f0" or "f01", and any number above 24.
    if (name[1] == '0' || number < 1 || number > 24) return std::nullopt;
    return number;
}

std::optional<std::string> canonical_key(std::string_view written) {
    const std::string name = lower(written);
    // Single letters and digits are matched first, so "f" is the letter F rather than a function
    // key, and "a" becomes "A".
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])) != 0) {
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))));
    }
    if (auto number = function_key_number(name)) return "F" + std::to_string(*number);
    for (const auto& key : named_keys) {
        if (key.name == name) return std::string(key.canonical);
    }
    return std::nullopt;
}

std::string gdk_key_name(const std::string& canonical) {
    // Turns a letter back to lower case, e.g. "A" becomes "a".
    if (canonical.size() == 1 && std::isalnum(static_cast<unsigned char>(canonical[0])) != 0) return lower(canonical);
    for (const auto& key : named_keys) {
        if (key.canonical == canonical) return std::string(key.gdk);
    }
    return canonical;  // function keys share their names with GDK
}

Error invalid(std::string_view text, const std::string& reason) {
    return make_error("invalid accelerator `" + std::string(text) + "`: " + reason);
}

}  // namespace

Result<Accelerator> parse_accelerator(std::string_view text) {
    std::string_view rest = trim_spaces(text);
    if (rest.empty()) return invalid(text, "no key");

    // The key is the last piece. A "+" written where the key belongs (after
    // a joining "+", or alone) is the plus key itself.
    std::string_view key_text;
    std::string_view modifiers_text;
    bool has_modifiers = false;
    // `before` is rest without its last character, trimmed, which is in range because rest is
    // non-empty. "+" alone, "Ctrl++" and "Ctrl + +" give the plus key, while "Ctrl+" has no key.
    if (const auto before = trim_spaces(rest.substr(0, rest.size() - 1)); rest.back() == '+') {
        if (before.empty()) {
            key_text = "+";
        } else if (before.back() == '+') {
            key_text = "+";
            modifiers_text = before.substr(0, before.size() - 1);
            has_modifiers = true;
        } else {
            return invalid(text, "no key");
        }
    } else if (const auto split = rest.rfind('+'); split != std::string_view::npos) {
        key_text = trim_spaces(rest.substr(split + 1));
        modifiers_text = rest.substr(0, split);
        has_modifiers = true;
    } else {
        key_text = rest;
    }

    Accelerator accelerator;
    while (has_modifiers) {
        const auto split = modifiers_text.find('+');
        const std::string_view piece = trim_spaces(modifiers_text.substr(0, split));
        // Catches a leading or doubled '+', as in "+A" or "Ctrl++Shift+A".
        if (piece.empty()) return invalid(text, "empty modifier");
        // Modifiers are checked before the key, so an unknown modifier is reported even when the
        // key is unknown too.
        if (!set_modifier(accelerator.modifiers, lower(piece))) {
            return invalid(text, "unknown modifier `" + std::string(piece) + "`");
        }
        has_modifiers = split != std::string_view::npos;
        if (has_modifiers) modifiers_text.remove_prefix(split + 1);
    }

    if (key_text.empty()) return invalid(text, "no key");
    auto key = canonical_key(key_text);
    if (!key) return invalid(text, "unknown key `" + std::string(key_text) + "`");
    accelerator.key = std::move(*key);
    return accelerator;
}

std::string gtk_accelerator(const Accelerator& accelerator) {
    std::string text;
    // Flags are written in a fixed order whatever the input order. "Shift+Cmd+Enter" gives
    // "<Primary><Shift>Return".
    if (accelerator.modifiers.command) text += "<Primary>";
    if (accelerator.modifiers.control) text += "<Control>";
    if (accelerator.modifiers.shift) text += "<Shift>";
    if (accelerator.modifiers.alt) text += "<Alt>";
    return text + gdk_key_name(accelerator.key);
}

}  // namespace keel
