#pragma once

// The `event` command group, through which pages listen to, stop listening
// to and send events:
//   listen { event, target, handler }  -> the listener id
//   unlisten { event, eventId }        -> null
//   emit { event, payload? }           -> null, to every listener
//   emit_to { target, event, payload? } -> null, to listeners matching target

#include <memory>

#include <keel/command_group.h>

#include "event/event_bus.h"

namespace keel {

class EventGroup final : public CommandGroup {
public:
    explicit EventGroup(std::shared_ptr<EventBus> bus);

    bool handle(CallRecord& call) override;

private:
    std::shared_ptr<EventBus> bus_;
};

}  // namespace keel
