// The strict JSON reader against the JSON library: both must accept and
// refuse the same texts, apart from the library's leniencies (it skips a
// byte-order mark and stops at a NUL after a complete value) and the
// reader's nesting limit. A disagreement would refuse a valid body, or let
// text the library cannot read reach it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "bridge/json_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (text.starts_with("\xEF\xBB\xBF")) return 0;
    const auto fault = keel::find_json_fault(text);
    if (fault && fault->what == "nesting too deep") return 0;
    const bool library_accepts = !keel::Json::parse(text.begin(), text.end(), nullptr, false).is_discarded();
    if (!fault && !library_accepts) std::abort();
    if (fault && library_accepts &&
        !(fault->what == "trailing characters" && text.find('\0') != std::string_view::npos)) {
        std::abort();
    }
    return 0;
}
