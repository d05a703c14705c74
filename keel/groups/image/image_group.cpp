/*
 * Implements the image command group. handle routes each command name to a member, and every
 * member answers through the call's responder, rejecting on bad arguments. setup must run first,
 * because tables and decode use the stored host pointer to reach the resource tables and the
 * worker pool. new, from_bytes and from_path add an image to the calling web view's resources and
 * answer with its rid; rgba and size look one up through held_image.
 */
#include "groups/image/image_group.h"

#include <memory>

#include <keel/host.h>
#include <keel/resources.h>

#include "bridge/args.h"
#include "groups/image/image_decoding.h"
#include "groups/image/image_resource.h"
#include "groups/image/image_value.h"

namespace keel {

namespace {

// The bytes of the command's argument `key`.
Result<Bytes> byte_list_arg(const CallRecord& call, std::string_view command, std::string_view key) {
    auto value = find_arg(call, command, key);
    if (!value) return value.error();
    return byte_list_value(**value, command, key);
}

// These are the web view and window labels that resources->get uses to look up the caller's
// resources.
ResourceCaller caller_of(const CallRecord& call) {
    return {call.webview_label, call.window_label};
}

}  // namespace

ImageGroup::ImageGroup() : CommandGroup("image") {}

Result<void> ImageGroup::setup(Host& host, const Json& settings) {
    (void)settings;
    host_ = &host;
    return {};
}

ResourceTables* ImageGroup::tables(const CallRecord& call) {
    ResourceTables* tables = host_ == nullptr ? nullptr : host_->resources();
    // The rejection is sent here, so callers only return on nullptr without answering again.
    if (tables == nullptr) call.responder.reject("resource tables are not available");
    return tables;
}

void ImageGroup::create(CallRecord& call) {
    const auto fail = [&call](const std::string& message) { call.responder.reject(message); };
    auto width = u32_arg(call, "new", "width");
    if (!width) return fail(width.message());
    auto height = u32_arg(call, "new", "height");
    if (!height) return fail(height.message());
    // Once the size passes, width * height is at most 4096 * 4096 pixels. That makes expected at
    // most 67108864 bytes.
    if (auto checked = check_image_size(*width, *height); !checked) return fail(checked.message());
    // Checked before the bytes are copied out of the JSON value.
    const std::uint64_t expected = std::uint64_t{*width} * *height * 4;
    auto given = find_arg(call, "new", "rgba");
    // A wrong-length array is refused before byte_list_arg copies it element by element. A missing
    // or non-array value falls through to byte_list_arg, which reports it.
    if (given && (*given)->is_array() && (*given)->size() != expected) {
        return fail("rgba holds " + std::to_string((*given)->size()) + " bytes but a " + std::to_string(*width) +
                    " x " + std::to_string(*height) + " image needs " + std::to_string(expected));
    }
    auto rgba = byte_list_arg(call, "new", "rgba");
    if (!rgba) return fail(rgba.message());
    ResourceTables* resources = tables(call);
    if (resources == nullptr) return;
    const ResourceId rid = resources->add_to_webview(
        call.webview_label, std::make_shared<ImageResource>(Image::owned(std::move(*rgba), *width, *height)));
    call.responder.resolve(Json(rid));
}

void ImageGroup::decode(CallRecord& call, bool from_path) {
    std::string path;
    Bytes bytes;
    if (from_path) {
        auto given = string_arg(call, "from_path", "path");
        if (!given) return (void)call.responder.reject(given.message());
        path = std::move(*given);
    } else {
        auto given = byte_list_arg(call, "from_bytes", "bytes");
        if (!given) return (void)call.responder.reject(given.message());
        bytes = std::move(*given);
    }
    ResourceTables* resources = tables(call);
    // The tables are checked on the calling thread, so their absence is rejected before any work
    // is spawned.
    if (resources == nullptr) return;
    // Decoding a large file takes a while: keep it off the main thread.
    host_->spawn([resources, from_path, path = std::move(path), bytes = std::move(bytes), webview = call.webview_label,
                  responder = call.responder] {
        // The lambda captures path, bytes, the web view label and the responder by value or move,
        // so it does not refer to call.
        auto image = from_path ? load_image_file(path) : decode_image(bytes);
        if (!image) return (void)responder.reject(image.message());
        const ResourceId rid = resources->add_to_webview(webview, std::make_shared<ImageResource>(std::move(*image)));
        responder.resolve(Json(rid));
    });
}

std::shared_ptr<ImageResource> ImageGroup::held_image(const CallRecord& call) {
    // The current command name is passed, so argument errors name rgba or size.
    auto rid = u32_arg(call, call.command, "rid");
    if (!rid) {
        call.responder.reject(rid.message());
        return nullptr;
    }
    ResourceTables* resources = tables(call);
    if (resources == nullptr) return nullptr;
    auto image = resources->get<ImageResource>(caller_of(call), *rid);
    if (!image) {
        call.responder.reject(image.message());
        return nullptr;
    }
    return *image;
}

void ImageGroup::rgba(CallRecord& call) {
    const auto held = held_image(call);
    if (!held) return;
    const auto pixels = held->image().rgba();
    // respond with ok_bytes sends the pixels as raw bytes rather than a JSON array.
    call.responder.respond(Reply::ok_bytes(Bytes(pixels.begin(), pixels.end())));
}

void ImageGroup::size(CallRecord& call) {
    const auto held = held_image(call);
    if (!held) return;
    const Image& found = held->image();
    call.responder.resolve(Json{{"width", found.width()}, {"height", found.height()}});
}

// Returns false only for unknown commands. Each known command is answered by its member, including
// on failure.
bool ImageGroup::handle(CallRecord& call) {
    if (call.command == "new") {
        create(call);
    } else if (call.command == "from_bytes") {
        decode(call, false);
    } else if (call.command == "from_path") {
        decode(call, true);
    } else if (call.command == "rgba") {
        rgba(call);
    } else if (call.command == "size") {
        size(call);
    } else {
        return false;
    }
    return true;
}

}  // namespace keel
