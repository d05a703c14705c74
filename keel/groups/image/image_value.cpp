/*
 * Turns a command argument into an Image. A number is an rid looked up in the resource tables, a
 * string is a file path, and an array holds the bytes of a PNG or ICO file. byte_list_value also
 * serves other code as the converter from JSON number arrays to Bytes.
 */
#include "groups/image/image_value.h"

#include "bridge/args.h"
#include "groups/image/image_decoding.h"
#include "groups/image/image_resource.h"

namespace keel {

Result<Bytes> byte_list_value(const Json& list, std::string_view command, std::string_view key) {
    if (!list.is_array()) return make_error(invalid_args(command, key, invalid_type(list, "a sequence of bytes")));
    Bytes bytes;
    bytes.reserve(list.size());
    for (const auto& element : list) {
        const auto number = as_u32(element);
        // Any element that as_u32 does not accept, or any above 255, fails the whole list. An
        // empty array gives empty bytes, which decode_image then refuses as an unsupported format.
        if (!number || *number > 255) return make_error(invalid_args(command, key, invalid_type(element, "a byte")));
        bytes.push_back(static_cast<std::uint8_t>(*number));
    }
    return bytes;
}

Result<Image> read_image_value(const Json& value, const CallRecord& call, const ResourceTables& tables,
                               std::string_view key) {
    if (value.is_number()) {
        const auto rid = as_u32(value);
        if (!rid) return make_error(invalid_args(call.command, key, invalid_type(value, "an image rid")));
        // Only the caller's own images (and its window's and the app's) are found.
        auto image = tables.get<ImageResource>({call.webview_label, call.window_label}, *rid);
        if (!image) return image.error();
        return (*image)->image().to_owned();
    }
    // A string is always taken as a path, so it goes through load_image_file's regular-file and
    // size checks.
    if (value.is_string()) return load_image_file(value.get<std::string>());
    if (value.is_array()) {
        auto bytes = byte_list_value(value, call.command, key);
        if (!bytes) return bytes.error();
        return decode_image(*bytes);
    }
    // Objects, booleans and null all end here.
    return make_error(
        invalid_args(call.command, key, invalid_type(value, "an image rid, the bytes of an image file or its path")));
}

}  // namespace keel
