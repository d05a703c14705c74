#include "access/origin.h"

#include <algorithm>
#include <utility>

namespace keel {

OriginClassifier::OriginClassifier(std::string content_scheme, std::string_view base_url,
                                   std::vector<std::string> custom_schemes)
    : content_scheme_(std::move(content_scheme)), custom_schemes_(std::move(custom_schemes)) {
    // A base address without a host (or one that does not parse) names no
    // origin, so it can never make a page local.
    if (auto parsed = Url::parse(base_url); parsed && !parsed->host.empty()) base_ = std::move(parsed).value();
}

Origin OriginClassifier::classify(std::string_view page_url) const {
    const auto url = Url::parse(page_url);
    if (!url) return Origin::remote(std::string(page_url));
    if (url->scheme == content_scheme_ && url->host == "localhost") return Origin::local();
    if (base_ && url->scheme == base_->scheme && url->host == base_->host && url->port == base_->port) {
        return Origin::local();
    }
    if (std::find(custom_schemes_.begin(), custom_schemes_.end(), url->scheme) != custom_schemes_.end()) {
        return Origin::local();
    }
    return Origin::remote(std::string(page_url));
}

}  // namespace keel
