#pragma once

// A channel: a native command's way to send a sequence of messages to the
// page after the call. The page registered a callback whose id is the
// channel id and passed "__CHANNEL__:{id}" as an argument. Each message
// carries the channel's next index; the page puts them back in order.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <keel/call.h>
#include <keel/host.h>
#include <keel/result.h>

#include "channel/channel_data_queue.h"

namespace keel {

// Larger messages are queued and pulled by the page with one bridge call
// instead of being evaluated as script source.
inline constexpr std::size_t channel_inline_json_limit = 8191;
inline constexpr std::size_t channel_inline_bytes_limit = 1023;

// The channel id of "__CHANNEL__:{id}"; any other text fails with
// "invalid channel value `{value}`, expected a string in the `__CHANNEL__:ID` format".
Result<std::uint32_t> parse_channel_value(std::string_view value);

// Reads a channel argument of a command; errors read
// "invalid args `{key}` for command `{command}`: {error}".
Result<std::uint32_t> channel_arg(const CallRecord& call, std::string_view command, std::string_view key);

class Channel {
public:
    Channel(std::uint32_t id, std::string webview_label, Host& host, std::shared_ptr<ChannelDataQueue> queue);
    // Sends the end message { end: true, index }.
    ~Channel();
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    [[nodiscard]] std::uint32_t id() const { return id_; }

    // Safe to call from any thread.
    void send(const Json& value);
    void send_json(std::string json_text);
    void send_bytes(Bytes bytes);

private:
    void evaluate(std::string script);

    std::uint32_t id_;
    std::string webview_label_;
    Host& host_;
    std::shared_ptr<ChannelDataQueue> queue_;
    std::atomic<std::uint32_t> next_index_{0};
};

}  // namespace keel
