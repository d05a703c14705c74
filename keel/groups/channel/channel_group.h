#pragma once

// The bridge's own command group `keel_channel`. Its one command, `fetch`,
// hands the page a queued channel message named by the Keel-Channel-Id
// header. The access tables never apply to it.

#include <memory>

#include <keel/command_group.h>

#include "channel/channel_data_queue.h"

namespace keel {

class ChannelGroup final : public CommandGroup {
public:
    explicit ChannelGroup(std::shared_ptr<ChannelDataQueue> queue);

    // Answers "missing channel id header" when the header is absent or not a
    // decimal unsigned 32-bit number, "data not found" when nothing (or no
    // longer anything) is queued under the id.
    bool handle(CallRecord& call) override;

private:
    std::shared_ptr<ChannelDataQueue> queue_;
};

}  // namespace keel
