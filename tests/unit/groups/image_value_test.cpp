/*
 * Checks read_image_value, which reads another command's argument as an image. The argument can be
 * a resource id from the host's tables, the bytes of an image file, or a file path. The fixture
 * puts one image in web view main's table and one in web view other's, and writes the same pixels
 * as a PNG to a temporary file. All three accepted forms should therefore decode to
 * two_by_two_rgba. Reads are made as a call named new from main, with the key icon, and both names
 * show up in the error messages.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "fake_host.h"
#include "groups/image/image_resource.h"
#include "groups/image/image_value.h"
#include "image_files.h"

namespace keel {
namespace {

using testing::Answers;
using testing::ByteVector;
using testing::FakeHost;

// An image handed to another group's command (a menu icon): the same image
// whether it comes as a rid, as file bytes or as a path.
class ImageValueTest : public ::testing::Test {
protected:
    ImageValueTest() {
        png = testing::make_png(2, 2, testing::two_by_two_rgba);
        // own_rid belongs to main, the web view Answers.call uses by default; other_rid belongs to
        // another web view.
        own_rid = host.tables.add_to_webview(
            "main", std::make_shared<ImageResource>(Image::owned(testing::two_by_two_rgba, 2, 2)));
        other_rid = host.tables.add_to_webview(
            "other", std::make_shared<ImageResource>(Image::owned(testing::two_by_two_rgba, 2, 2)));
        path = ::testing::TempDir() + "image_value_test.png";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    // Deletes the PNG that the constructor wrote.
    ~ImageValueTest() override { std::remove(path.c_str()); }

    Result<Image> read(const Json& value) {
        const CallRecord call = answers.call("new");
        // The command of call and the key "icon" appear in error text such as "invalid args `icon`
        // for command `new`".
        return read_image_value(value, call, host.tables, "icon");
    }

    FakeHost host;
    Answers answers;
    ByteVector png;
    ResourceId own_rid = 0;
    ResourceId other_rid = 0;
    std::string path;
};

TEST_F(ImageValueTest, RidBytesAndPathGiveTheSamePixels) {
    for (const Json& value : {Json(own_rid), Json(png), Json(path)}) {
        // The dump is cut to 40 characters because the bytes form prints a long array.
        SCOPED_TRACE(value.dump().substr(0, 40));
        const auto image = read(value);
        ASSERT_TRUE(image.ok()) << image.message();
        EXPECT_EQ(image->width(), 2u);
        EXPECT_EQ(image->height(), 2u);
        const auto pixels = image->rgba();
        EXPECT_EQ(ByteVector(pixels.begin(), pixels.end()), testing::two_by_two_rgba);
        // Even the rid form gives an image that owns its pixels rather than borrowing them from
        // the stored resource.
        EXPECT_FALSE(image->is_borrowed());
    }
}

TEST_F(ImageValueTest, RefusesWhatIsNotAnImageOfTheCaller) {
    const struct {
        Json value;
        std::string error;  // a part of the message
    } cases[] = {
        // Another web view's image is not found, like a rid never made.
        {Json(other_rid), "resource id"},
        {Json(4242), "resource id"},
        {Json(-1), "invalid args `icon` for command `new`: invalid type: integer `-1`, expected an image rid"},
        {Json(1.5), "expected an image rid"},
        {Json::array({137, 80, 78, 71}), "PNG"},
        {Json::array({1, 300}), "invalid args `icon` for command `new`: invalid type: integer `300`, expected a byte"},
        {Json("/nonexistent/icon.png"), "/nonexistent/icon.png"},
        {Json(true), "expected an image rid, the bytes of an image file or its path"},
        {Json::object(), "expected an image rid, the bytes of an image file or its path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        const auto image = read(c.value);
        ASSERT_FALSE(image.ok());
        EXPECT_NE(image.message().find(c.error), std::string::npos) << image.message();
    }
}

}  // namespace
}  // namespace keel
