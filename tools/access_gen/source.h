#pragma once

// The access-control data files as the generator reads them.

#include <string>
#include <vector>

#include <keel/access.h>

namespace keel::access_gen {

struct ManifestFile {
    std::string path;
    Manifest manifest;
};

// A grant of permissions to the local pages of some windows or web views.
// Its identifier and description document the file; the tables keep neither.
struct CapabilityFile {
    std::string path;
    std::string identifier;
    std::string description;
    std::vector<std::string> windows;
    std::vector<std::string> webviews;
    std::vector<std::string> permissions;  // "manifest:key:id" references
};

}  // namespace keel::access_gen
