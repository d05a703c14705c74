#pragma once

// Channel messages too large to push into a page wait here until the page
// fetches them, once, by data id. Shared by every channel of the process.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>

#include <keel/call.h>

namespace keel {

// JSON text or raw bytes, as the channel sent it.
using ChannelData = std::variant<std::string, Bytes>;

class ChannelDataQueue {
public:
    // Stores the data under the next data id (0, 1, 2, ...) and returns it.
    std::uint32_t push(ChannelData data);
    // Removes and returns the data, or nothing when the id is not queued.
    std::optional<ChannelData> take(std::uint32_t id);

private:
    std::atomic<std::uint32_t> next_id_{0};
    std::mutex mutex_;
    std::unordered_map<std::uint32_t, ChannelData> entries_;
};

}  // namespace keel
