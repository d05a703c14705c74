#include <keel/config.h>

#include "base/url.h"

namespace keel {

PageAddress read_page_address(std::string_view text) {
    auto url = Url::parse(text);
    // Text that is no absolute address names a file of the application's
    // own content and is kept exactly as written.
    if (!url) return PageAddress::app_path(std::string(text));
    if (url->scheme == "http" || url->scheme == "https") return PageAddress::external(url->to_string());
    return PageAddress::custom_scheme(url->to_string());
}

Result<std::string> parse_web_address(std::string_view text) {
    auto url = Url::parse(text);
    if (!url) return make_error("`" + std::string(text) + "` is not an absolute address: " + url.message());
    if (url->scheme != "http" && url->scheme != "https") {
        return make_error("`" + std::string(text) + "` is not an http or https address");
    }
    return url->to_string();
}

}  // namespace keel
