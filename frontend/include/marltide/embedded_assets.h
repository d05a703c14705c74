#pragma once

// The start page's files, compiled in when the application is built.

#include <memory>

#include <keel/asset_store.h>

namespace marltide {

std::unique_ptr<keel::AssetStore> make_embedded_assets();

}  // namespace marltide
