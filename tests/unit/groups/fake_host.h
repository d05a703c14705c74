#pragma once

// A host for the group tests: a context with package information, resource
// tables, spawned tasks run at once and evaluated scripts recorded.

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <keel/call.h>
#include <keel/context.h>
#include <keel/host.h>
#include <keel/resources.h>

namespace keel::testing {

class FakeHost final : public Host {
public:
    FakeHost() {
        app_context.package.name = "MarlTide";
        app_context.package.version = Version{0, 1, 0, {}, {}};
        app_context.package.package_name = "marltide-desktop";
        app_context.config.identifier = "com.marltide.app";
    }

    void evaluate_script(const std::string& webview_label, std::string script) override {
        scripts.emplace_back(webview_label, std::move(script));
    }
    void spawn(std::function<void()> task) override { task(); }
    void run_on_main(std::function<void()> task) override { task(); }
    [[nodiscard]] const AppContext& context() const override { return app_context; }
    [[nodiscard]] const std::string& bridge_key() const override { return key; }
    Desktop& desktop() override { std::abort(); }
    ResourceTables* resources() override { return &tables; }

    AppContext app_context;
    ResourceTables tables;
    std::vector<std::pair<std::string, std::string>> scripts;  // web view, script
    std::string key = "0123456789abcdefghij";
};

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
