/*
 * Drives ImageGroup and ResourcesGroup through handle with calls built by Answers, as a web view
 * would send them, and reads each reply as text. Both groups share one FakeHost. An image that
 * images creates is stored in the host's tables under the calling web view, and resources can
 * close it. The tests cover images made from pixels, file bytes and paths, argument errors,
 * resource ids scoped to their web view, and commands a group leaves to others.
 */
#include <gtest/gtest.h>

#include "fake_host.h"
#include "groups/image/image_group.h"
#include "groups/image/image_resource.h"
#include "groups/resources/resources_group.h"
#include "image_files.h"

namespace keel {
namespace {

using testing::Answers;
using testing::ByteVector;
using testing::FakeHost;

class ImageGroupTest : public ::testing::Test {
protected:
    ImageGroupTest() {
        // A failed setup is recorded but the fixture still builds, so the test runs on.
        EXPECT_TRUE(images.setup(host, nullptr).ok());
        EXPECT_TRUE(resources.setup(host, nullptr).ok());
    }

    // handle returning true means the group took the command. The reply is whatever the responder
    // recorded last.
    std::string run(CommandGroup& group, const std::string& command, Payload payload, std::string webview = "main") {
        auto call = answers.call(command, std::move(payload), std::move(webview));
        EXPECT_TRUE(group.handle(call)) << command;
        return answers.last();
    }
    std::string run(const std::string& command, Payload payload, std::string webview = "main") {
        return run(images, command, std::move(payload), std::move(webview));
    }

    // The rid of a successful answer.
    static std::uint32_t rid_of(const std::string& answer) {
        // A reply is "ok " followed by the id as JSON. A failed reply is recorded and yields 0.
        EXPECT_EQ(answer.rfind("ok ", 0), 0u) << answer;
        return answer.rfind("ok ", 0) == 0 ? static_cast<std::uint32_t>(std::stoul(answer.substr(3))) : 0;
    }

    FakeHost host;
    ImageGroup images;
    ResourcesGroup resources;
    Answers answers;
};

TEST_F(ImageGroupTest, NewImageAnswersItsSizeAndPixels) {
    const ByteVector rgba = {1, 2, 3, 4, 5, 6, 7, 8};
    // 8 bytes fill a 2 x 1 image at 4 bytes per pixel.
    const auto rid = rid_of(run("new", Json{{"rgba", rgba}, {"width", 2}, {"height", 1}}));
    EXPECT_EQ(run("size", Json{{"rid", rid}}), R"(ok {"height":1,"width":2})");
    // rgba answers with a bytes reply rather than JSON, which Answers records as its length and
    // keeps in byte_replies.
    EXPECT_EQ(run("rgba", Json{{"rid", rid}}), "bytes 8");
    EXPECT_EQ(answers.byte_replies.back(), rgba);
    // The image belongs to the calling web view.
    const auto image = host.tables.get<ImageResource>({"main", "main"}, rid);
    ASSERT_TRUE(image.ok());
    EXPECT_EQ((*image)->image().width(), 2u);
}

TEST_F(ImageGroupTest, NewRefusesBadPixels) {
    // The byte count must equal width x height x 4, and each element must fit in 0 to 255. 65536 x
    // 65536 arrives with an empty array, yet it reports the size and not the length, so the size
    // is checked first.
    const struct {
        Json payload;
        std::string answer;
    } cases[] = {
        {Json{{"rgba", ByteVector(7, 0)}, {"width", 2}, {"height", 1}},
         R"(error "rgba holds 7 bytes but a 2 x 1 image needs 8")"},
        {Json{{"rgba", {1, 2, 3, 256}}, {"width", 1}, {"height", 1}},
         "error \"invalid args `rgba` for command `new`: invalid type: integer `256`, expected a byte\""},
        {Json{{"rgba", {1, 2, 3, -1}}, {"width", 1}, {"height", 1}},
         "error \"invalid args `rgba` for command `new`: invalid type: integer `-1`, expected a byte\""},
        {Json{{"rgba", Json::array()}, {"width", 0}, {"height", 0}}, R"(error "image width and height must not be 0")"},
        {Json{{"rgba", Json::array()}, {"width", 65536}, {"height", 65536}},
         R"(error "image of 65536 x 65536 pixels is too large")"},
        {Json{{"width", 1}, {"height", 1}}, R"(error "command new missing required key rgba")"},
        {Json{{"rgba", "AAAA"}, {"width", 1}, {"height", 1}},
         "error \"invalid args `rgba` for command `new`: invalid type: string \\\"AAAA\\\", expected a sequence of "
         "bytes\""},
    };
    // The payload is streamed on failure to name the row.
    for (const auto& c : cases) EXPECT_EQ(run("new", c.payload), c.answer) << c.payload;
}

TEST_F(ImageGroupTest, FromBytesAndFromPathDecode) {
    const ByteVector png = testing::make_png(2, 2, ByteVector(16, 77));
    const auto rid = rid_of(run("from_bytes", Json{{"bytes", png}}));
    EXPECT_EQ(run("size", Json{{"rid", rid}}), R"(ok {"height":2,"width":2})");
    // Three stray bytes get the decoder's unsupported-format message, passed through unchanged.
    EXPECT_EQ(run("from_bytes", Json{{"bytes", {1, 2, 3}}}),
              R"(error "unsupported image format: expected PNG or ICO data")");
    // Only the prefix is matched, since the reason after it varies by system.
    EXPECT_EQ(run("from_path", Json{{"path", "/nonexistent/icon.png"}})
                  .rfind(R"(error "failed to read /nonexistent/icon.png: )", 0),
              0u);
}

// A rid made by web view main is not found from web view other, neither by size nor by close.
// After a close from main the rid is gone, so a second close reports not found. rid must be a JSON
// number, and the string "1" is refused.
TEST_F(ImageGroupTest, RidsAreScopedAndClosable) {
    const auto rid = rid_of(run("new", Json{{"rgba", {0, 0, 0, 0}}, {"width", 1}, {"height", 1}}));
    const std::string not_found = "error \"resource id " + std::to_string(rid) + " not found\"";

    EXPECT_EQ(run("size", Json{{"rid", rid}}, "other"), not_found);
    EXPECT_EQ(run(resources, "close", Json{{"rid", rid}}, "other"), not_found);
    EXPECT_EQ(run(resources, "close", Json{{"rid", rid}}), "ok null");
    EXPECT_EQ(run("rgba", Json{{"rid", rid}}), not_found);
    EXPECT_EQ(run(resources, "close", Json{{"rid", rid}}), not_found);
    EXPECT_EQ(run(resources, "close", Json{{"rid", "1"}}),
              "error \"invalid args `rid` for command `close`: invalid type: string \\\"1\\\", expected an unsigned "
              "32-bit integer\"");
}

TEST_F(ImageGroupTest, OtherResourcesAreNotImages) {
    struct Plain final : Resource {};
    // add_to_app makes the resource visible to every web view. That is why main gets "not of the
    // expected kind" instead of "not found".
    const ResourceId rid = host.tables.add_to_app(std::make_shared<Plain>());
    EXPECT_EQ(run("size", Json{{"rid", rid}}),
              "error \"resource id " + std::to_string(rid) + " is not of the expected kind\"");
}

TEST_F(ImageGroupTest, UnknownCommandsAreLeftToDispatch) {
    // handle returns false without replying for a command outside its group, so another group can
    // take it. close belongs to resources and new to images, and neither group claims the other's
    // commands.
    for (const char* command : {"from_file", "close", ""}) {
        auto call = answers.call(command);
        EXPECT_FALSE(images.handle(call)) << command;
    }
    for (const char* command : {"new", "close_all", ""}) {
        auto call = answers.call(command);
        EXPECT_FALSE(resources.handle(call)) << command;
    }
    EXPECT_TRUE(answers.replies.empty());
}

}  // namespace
}  // namespace keel
