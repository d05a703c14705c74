/*
 * Builds the shell's URL and file opener command group with link handling turned on.
 */
#include "opener.h"

#include <keel/opener.h>

namespace marltide {

std::unique_ptr<keel::CommandGroup> make_opener() {
    return keel::make_url_opener(/*link_handling=*/true);
}

}  // namespace marltide
