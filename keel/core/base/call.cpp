/*
 * Implements header lookup, reply construction and a one-shot responder. Replies carry either JSON
 * text or raw bytes. Copies of a Responder share one slot, so at most one reply reaches the sink.
 */
#include <keel/call.h>

#include <algorithm>
#include <atomic>
#include <cctype>

namespace keel {

namespace {

bool equals_ignore_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

void Headers::add(std::string name, std::string value) {
    // Duplicates are kept, and get returns the first match in insertion order.
    entries_.emplace_back(std::move(name), std::move(value));
}

std::optional<std::string_view> Headers::get(std::string_view name) const {
    for (const auto& [key, value] : entries_) {
        if (equals_ignore_case(key, name)) return std::string_view(value);
    }
    return std::nullopt;
}

namespace {

// Text that is not valid UTF-8 is repaired rather than allowed to throw.
std::string dump(const Json& value) {
    // Produces compact output with non-ASCII left unescaped; invalid UTF-8 becomes U+FFFD.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

Reply Reply::ok_json(const Json& value) {
    return Reply{Kind::ok, dump(value)};
}
Reply Reply::ok_text(std::string_view text) {
    // The text is sent as a JSON string, so hi arrives as "hi" with quotes.
    return Reply{Kind::ok, dump(Json(std::string(text)))};
}
Reply Reply::ok_bytes(Bytes bytes) {
    return Reply{Kind::ok, std::move(bytes)};
}
Reply Reply::error_json(const Json& value) {
    return Reply{Kind::error, dump(value)};
}
Reply Reply::error_text(std::string_view message) {
    return Reply{Kind::error, dump(Json(std::string(message)))};
}

struct Responder::Slot {
    Sink sink;
    std::atomic<bool> answered{false};
};

Responder::Responder(Sink sink) : slot_(std::make_shared<Slot>()) {
    slot_->sink = std::move(sink);
}

bool Responder::respond(Reply reply) const {
    // exchange lets only the first call, across threads and copies, claim the reply. A responder
    // without a slot always refuses.
    if (!slot_ || slot_->answered.exchange(true)) return false;
    // An empty sink still counts as answered.
    if (slot_->sink) slot_->sink(std::move(reply));
    return true;
}

bool Responder::answered() const {
    return slot_ && slot_->answered.load();
}

}  // namespace keel
