#pragma once

// The shared test host, and answers of calls collected as text.

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <keel/call.h>

#include "../bridge/test_support.h"

namespace keel::testing {

// The answers of calls made through call(), as "ok <json>", "error <json>"
// or "bytes <count>".
struct Answers {
    std::vector<std::string> replies;
    std::vector<Bytes> byte_replies;

    CallRecord call(std::string command, Payload payload = Json::object(), std::string webview = "main") {
        CallRecord record;
        record.command = std::move(command);
        record.payload = std::move(payload);
        record.window_label = "main";
        record.webview_label = std::move(webview);
        record.responder = Responder([this](Reply reply) {
            if (reply.is_bytes()) {
                replies.push_back("bytes " + std::to_string(reply.bytes().size()));
                byte_replies.push_back(reply.bytes());
            } else {
                replies.push_back((reply.is_ok() ? "ok " : "error ") + reply.json_text());
            }
        });
        return record;
    }

    // The last answer; "" when there is none.
    [[nodiscard]] std::string last() const { return replies.empty() ? std::string() : replies.back(); }
};

}  // namespace keel::testing
