/*
 * Builds opener groups that hold the shell's link handler script, either from full options or from
 * just a link-handling flag.
 */
#include "groups/opener/opener_group.h"

#include <keel/opener.h>

#include "js/scripts.h"

namespace keel {

std::unique_ptr<OpenerGroup> make_opener_group(OpenerOptions options) {
    return std::make_unique<OpenerGroup>(options, std::string(js::link_handler_script()));
}

}  // namespace keel

namespace keel {

// Every other option keeps its default.
std::unique_ptr<CommandGroup> make_url_opener(bool link_handling) {
    OpenerOptions options;
    options.link_handling = link_handling;
    return make_opener_group(options);
}

}  // namespace keel
