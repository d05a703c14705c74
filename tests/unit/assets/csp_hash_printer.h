#pragma once

// Readable test failures for hash entries.

#include <ostream>

#include <keel/asset_store.h>

namespace keel {

inline void PrintTo(const CspHash& hash, std::ostream* out) {
    *out << (hash.kind == CspHash::Kind::script ? "script " : "style ") << hash.source;
}

}  // namespace keel
