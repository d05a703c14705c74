#pragma once

#include <string_view>

namespace keel {

// Shell-style matching over the whole text, case-sensitive: "*" matches any
// run of characters ("/" included), "?" one character, "[...]" one character
// of a set ("[!...]" or "[^...]" negates, "a-z" ranges, "\" escapes). A
// malformed set ("[" without "]") matches a literal "[".
bool wildcard_match(std::string_view pattern, std::string_view text);

}  // namespace keel
