/*
 * Checks channels, which stream messages from native code to a page callback by injecting scripts.
 * Small messages travel inline in the script. Larger ones are queued, and the script asks the page
 * to fetch them back by data id through the channel group. parse_channel_value and channel_arg
 * read the __CHANNEL__:ID values a page passes as arguments.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "channel/channel.h"
#include "channel/channel_group.h"
#include "test_support.h"

namespace keel {
namespace {

using testing::call_for;
using testing::FakeHost;
using testing::ReplyLog;

TEST(ChannelValue, OnlyThePrefixFollowedByAU32) {
    EXPECT_EQ(*parse_channel_value("__CHANNEL__:0"), 0u);
    EXPECT_EQ(*parse_channel_value("__CHANNEL__:4294967295"), 4294967295u);
    // Only the exact upper-case prefix followed by plain decimal digits that fit in 32 bits is
    // accepted. Signs, spaces, an empty id and 4294967296 are all refused with the same message.
    for (const char* value : {"", "__CHANNEL__:", "__CHANNEL__:4294967296", "__CHANNEL__:-1", "__CHANNEL__:+1",
                              "__CHANNEL__:1x", "__channel__:1", "CHANNEL:1", " __CHANNEL__:1", "__CHANNEL__: 1"}) {
        auto id = parse_channel_value(value);
        ASSERT_FALSE(id.ok()) << value;
        EXPECT_EQ(id.message(), "invalid channel value `" + std::string(value) +
                                    "`, expected a string in the `__CHANNEL__:ID` format");
    }
}

TEST(ChannelValue, ArgumentErrorsNameKeyAndCommand) {
    ReplyLog log;
    auto read = [&](Json payload) {
        return channel_arg(call_for("watch", std::move(payload), log), "watch", "onEvent");
    };
    EXPECT_EQ(*read(Json{{"onEvent", "__CHANNEL__:12"}}), 12u);
    EXPECT_EQ(read(Json{{"onEvent", "12"}}).message(),
              "invalid args `onEvent` for command `watch`: invalid channel value `12`, expected a string in the "
              "`__CHANNEL__:ID` format");
    EXPECT_EQ(read(Json{{"onEvent", 12}}).message(),
              "invalid args `onEvent` for command `watch`: invalid type: integer `12`, expected a string");
    EXPECT_EQ(read(Json::object()).message(), "command watch missing required key onEvent");
}

struct ChannelFixture {
    FakeHost host;
    std::shared_ptr<ChannelDataQueue> queue = std::make_shared<ChannelDataQueue>();
    ChannelGroup group{queue};

    // Answers the page's fetch of a data id, as the page would send it.
    ReplyLog fetch(const std::string& id_header) {
        ReplyLog log;
        CallRecord call = call_for("fetch", Json(), log);
        // An empty id_header sends no header at all, which covers the missing-header case.
        if (!id_header.empty()) call.headers.add("Keel-Channel-Id", id_header);
        EXPECT_TRUE(group.handle(call));
        return log;
    }
};

std::string inline_message(std::uint32_t channel, const std::string& message, std::uint32_t index) {
    return "window.__KEEL_BRIDGE__.runCallback(" + std::to_string(channel) + ", {message: " + message +
           ", index: " + std::to_string(index) + "})";
}

std::string fetch_message(std::uint32_t channel, std::uint32_t data_id, std::uint32_t index) {
    return "window.__KEEL_BRIDGE__.invoke('plugin:keel_channel|fetch', null, {headers: {'Keel-Channel-Id': '" +
           std::to_string(data_id) + "'}}).then((response) => " + inline_message(channel, "response", index) +
           ").catch(console.error)";
}

TEST(Channel, JsonUpTo8191BytesIsInlineLargerIsQueued) {
    ChannelFixture f;
    // channel_inline_json_limit is 8191 here: a string of 8189 a's dumps to 8191 characters with
    // its two quotes and stays inline, while one more character makes 8192 and is queued.
    const std::string at_limit = Json(std::string(channel_inline_json_limit - 2, 'a')).dump();
    const std::string above = Json(std::string(channel_inline_json_limit - 1, 'b')).dump();
    ASSERT_EQ(at_limit.size(), 8191u);
    ASSERT_EQ(above.size(), 8192u);
    {
        Channel channel(42, "main", f.host, f.queue);
        channel.send_json(at_limit);
        channel.send_json(above);
        // Each message takes the next index (0, 1, then 2) whether it is inline or queued, and the
        // queued one gets data id 0.
        channel.send(Json{{"n", 1}});
    }
    ASSERT_EQ(f.host.scripts.size(), 4u);
    EXPECT_EQ(f.host.scripts[0].webview, "main");
    EXPECT_EQ(f.host.scripts[0].source, inline_message(42, at_limit, 0));
    EXPECT_EQ(f.host.scripts[1].source, fetch_message(42, 0, 1));
    EXPECT_EQ(f.host.scripts[2].source, inline_message(42, R"({"n":1})", 2));
    // Letting go of the channel ends it with the next index.
    EXPECT_EQ(f.host.scripts[3].source, "window.__KEEL_BRIDGE__.runCallback(42, {end: true, index: 3})");

    // The queued message is fetched once, as JSON.
    ReplyLog fetched = f.fetch("0");
    EXPECT_TRUE(fetched.only().is_ok());
    EXPECT_FALSE(fetched.only().is_bytes());
    EXPECT_EQ(fetched.only().json_text(), above);
    // A fetch removes the queued data, so a second fetch of id 0 finds nothing.
    EXPECT_EQ(f.fetch("0").only_text(), "data not found");
}

TEST(Channel, BytesUpTo1023AreInlineLargerAreQueued) {
    ChannelFixture f;
    {
        Channel channel(7, "main", f.host, f.queue);
        // Byte messages up to 1023 bytes are written as a Uint8Array literal; the 1024- and
        // 2000-byte ones are queued and get data ids 0 and 1 in send order.
        channel.send_bytes(Bytes(1023, 1));
        channel.send_bytes(Bytes{0, 255});
        channel.send_bytes(Bytes(1024, 2));
        channel.send_bytes(Bytes(2000, 3));
    }
    ASSERT_EQ(f.host.scripts.size(), 5u);
    EXPECT_TRUE(
        f.host.scripts[0].source.starts_with("window.__KEEL_BRIDGE__.runCallback(7, {message: new Uint8Array([1,1,1,"));
    EXPECT_TRUE(f.host.scripts[0].source.ends_with("1]).buffer, index: 0})"));
    EXPECT_EQ(f.host.scripts[1].source, inline_message(7, "new Uint8Array([0,255]).buffer", 1));
    EXPECT_EQ(f.host.scripts[2].source, fetch_message(7, 0, 2));
    EXPECT_EQ(f.host.scripts[3].source, fetch_message(7, 1, 3));

    // Data ids are independent of fetch order; raw data comes back as bytes.
    ReplyLog second = f.fetch("+1");
    EXPECT_EQ(second.only().bytes(), Bytes(2000, 3));
    ReplyLog first = f.fetch("0");
    EXPECT_EQ(first.only().bytes(), Bytes(1024, 2));
}

TEST(ChannelGroup, FetchNeedsANumericIdHeader) {
    ChannelFixture f;
    // Absent, non-numeric, negative, too large and fractional ids all give the same missing-header
    // error, while a valid but unknown id gives data not found.
    for (const char* header : {"", "x", "-1", "4294967296", "1.0"}) {
        EXPECT_EQ(f.fetch(header).only_text(), "missing channel id header") << header;
    }
    EXPECT_EQ(f.fetch("5").only_text(), "data not found");

    ReplyLog log;
    CallRecord other = call_for("other", Json(), log);
    // Other commands are declined without a reply, which leaves the answer to the dispatcher.
    EXPECT_FALSE(f.group.handle(other));
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace keel
