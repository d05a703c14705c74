#pragma once

// Expands capabilities through the permission sets of the manifests into the
// tables the access authority answers from.

#include <map>
#include <string>
#include <vector>

#include <keel/access.h>
#include <keel/result.h>

#include "source.h"

namespace keel::access_gen {

struct Catalogue {
    PermissionCatalogue manifests;
    std::map<std::string, std::string, std::less<>> files;  // manifest key -> its file
};

// Gathers the manifests and checks them as a whole: each key defined once,
// every set reference naming an existing permission or set, and no set
// reaching itself. Errors name the file and the reference.
Result<Catalogue> build_catalogue(std::vector<ManifestFile> files);

// The grants of all capabilities. The rows of a command list the entries of
// the capabilities in file order; a permission reached twice counts once.
Result<ResolvedAccess> expand(const Catalogue& catalogue, const std::vector<CapabilityFile>& capabilities);

}  // namespace keel::access_gen
