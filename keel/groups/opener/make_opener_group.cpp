#include "groups/opener/opener_group.h"

#include "js/scripts.h"

namespace keel {

std::unique_ptr<OpenerGroup> make_opener_group(OpenerOptions options) {
    return std::make_unique<OpenerGroup>(options, std::string(js::link_handler_script()));
}

}  // namespace keel
