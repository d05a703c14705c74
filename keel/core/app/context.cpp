// The context's special members live here, where the access authority and
// the asset store are complete types.

#include <keel/access.h>
#include <keel/asset_store.h>
#include <keel/context.h>

namespace keel {

AppContext::AppContext() = default;
AppContext::AppContext(AppContext&&) noexcept = default;
AppContext& AppContext::operator=(AppContext&&) noexcept = default;
AppContext::~AppContext() = default;

}  // namespace keel
