#pragma once

// Gathers everything MarlTide knows before it runs into the context the
// shell starts from.

#include <memory>

#include <keel/asset_store.h>
#include <keel/context.h>
#include <keel/result.h>

namespace marltide {

// Builds the context around the given asset store. Runs once per process,
// on the context thread.
keel::Result<keel::AppContext> build_context(std::unique_ptr<keel::AssetStore> assets);

}  // namespace marltide
