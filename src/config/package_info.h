#pragma once

// MarlTide's package information, fixed at build time.

#include <keel/context.h>
#include <keel/result.h>

namespace marltide {

keel::Result<keel::PackageInfo> make_package_info();

}  // namespace marltide
