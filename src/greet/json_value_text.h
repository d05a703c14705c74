#pragma once

// How argument type errors describe the value a page sent.

#include <string>

#include <keel/json.h>

namespace marltide {

// "null", "boolean `true`", "integer `-5`", "floating point `1.5`",
// "string", "sequence" or "map".
std::string describe_json_value(const keel::Json& value);

// The shortest decimal text that reads back as the same double. Plain
// notation with a ".0" on integral values (1e3 gives "1000.0"), so the text
// still reads as floating point; scientific notation ("1e20", "1.5e-7") when
// the decimal exponent is below -5 or above 15.
std::string shortest_decimal(double value);

}  // namespace marltide
