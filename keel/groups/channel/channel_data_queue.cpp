/*
 * Holds oversized channel data under ids from an atomic counter; take removes an entry as it
 * returns it, so each entry can be fetched at most once.
 */
#include "channel/channel_data_queue.h"

namespace keel {

std::uint32_t ChannelDataQueue::push(ChannelData data) {
    // The id is drawn before the lock is taken, since the atomic counter needs no lock.
    const std::uint32_t id = next_id_.fetch_add(1);
    const std::lock_guard lock(mutex_);
    entries_.insert_or_assign(id, std::move(data));
    return id;
}

std::optional<ChannelData> ChannelDataQueue::take(std::uint32_t id) {
    const std::lock_guard lock(mutex_);
    const auto it = entries_.find(id);
    if (it == entries_.end()) return std::nullopt;
    ChannelData data = std::move(it->second);
    entries_.erase(it);
    return data;
}

}  // namespace keel
