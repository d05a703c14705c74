/*
 * Serves the bridge's channel fetch command. It reads the data id from the channel id header,
 * removes that entry from the shared queue, and replies with its raw bytes or its JSON text. Every
 * other command returns false so dispatch can look elsewhere.
 */
#include "channel/channel_group.h"

#include "bridge/header_value.h"
#include "bridge/names.h"

namespace keel {

ChannelGroup::ChannelGroup(std::shared_ptr<ChannelDataQueue> queue)
    : CommandGroup(std::string(wire::channel_group)), queue_(std::move(queue)) {}

bool ChannelGroup::handle(CallRecord& call) {
    if (call.command != wire::channel_fetch) return false;
    const auto header = call.headers.get(wire::channel_id_header);
    // An absent header and an unparsable one both end up as no id, and both get the same
    // rejection.
    const auto id = header ? parse_decimal_u32(*header) : std::nullopt;
    if (!id) {
        call.responder.reject("missing channel id header");
        return true;
    }
    auto data = queue_->take(*id);
    if (!data) {
        call.responder.reject("data not found");
    } else if (auto* bytes = std::get_if<Bytes>(&*data)) {
        call.responder.respond(Reply::ok_bytes(std::move(*bytes)));
    } else {
        // The JSON text was serialised by the channel and is sent as the ok reply's body
        // unchanged.
        call.responder.respond(Reply{Reply::Kind::ok, std::move(std::get<std::string>(*data))});
    }
    return true;
}

}  // namespace keel
