#pragma once

// Images given as an argument of another group's command (a menu item's
// icon, say): the rid of an image the calling web view holds, the bytes of a
// PNG or ICO file as a list of numbers, or the path of such a file.

#include <keel/call.h>
#include <keel/image.h>
#include <keel/resources.h>
#include <keel/result.h>

namespace keel {

// A JSON array of numbers 0..255, which is how pages send byte arrays;
// errors name the command and key.
Result<Bytes> byte_list_value(const Json& list, std::string_view command, std::string_view key);

// The pixels of the image `value` stands for; key names the argument in errors.
Result<Image> read_image_value(const Json& value, const CallRecord& call, const ResourceTables& tables,
                               std::string_view key);

}  // namespace keel
