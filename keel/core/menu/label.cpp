/*
 * Strips mnemonic markers from a label: a lone '&' is dropped and "&&" becomes one '&', so "Cu&t"
 * shows "Cut" and "A&&B" shows "A&B".
 */
#include <keel/menu.h>

namespace keel {

std::string remove_mnemonics(std::string_view label) {
    std::string shown;
    shown.reserve(label.size());
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (label[i] != '&') {
            shown += label[i];
        } else if (i + 1 < label.size() && label[i + 1] == '&') {
            shown += '&';
            ++i;
        }
    }
    return shown;
}

}  // namespace keel
