#pragma once

#include <nlohmann/json.hpp>

namespace keel {

using Json = nlohmann::json;

}  // namespace keel
