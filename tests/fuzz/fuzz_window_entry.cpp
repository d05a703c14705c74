// The window-entry reader on arbitrary text: a page may send one when it
// asks for a window, so every input must end in an entry or an error.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <keel/config.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto entry = keel::read_window_entry(text);
    if (entry) (void)entry->label.size();
    return 0;
}
