#include "opener.h"

#include "groups/opener/opener_group.h"

namespace marltide {

std::unique_ptr<keel::CommandGroup> make_opener() {
    keel::OpenerOptions options;
    options.link_handling = true;
    return keel::make_opener_group(options);
}

}  // namespace marltide
