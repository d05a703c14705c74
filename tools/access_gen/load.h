#pragma once

// Reading capability and manifest files. Every error names the file.

#include <string>
#include <string_view>

#include <keel/result.h>

#include "source.h"

namespace keel::access_gen {

Result<ManifestFile> parse_manifest(std::string_view text, const std::string& path);
Result<CapabilityFile> parse_capability(std::string_view text, const std::string& path);

// Reads the file at `path` and parses it as above.
Result<ManifestFile> load_manifest(const std::string& path);
Result<CapabilityFile> load_capability(const std::string& path);

}  // namespace keel::access_gen
