#pragma once

// Shared pieces of the bridge and group tests: a host that records the
// scripts it is asked to evaluate, and a responder that records the answers
// of a call.

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <keel/call.h>
#include <keel/context.h>
#include <keel/host.h>
#include <keel/resources.h>

namespace keel::testing {

// A host whose context carries the app's package information, with
// resource tables, spawned tasks run at once and evaluated scripts recorded.
// It has no window system; tests of window groups add one.
class FakeHost : public Host {
public:
    struct Script {
        std::string webview;
        std::string source;
    };

    FakeHost() {
        app_context.package.name = "MarlTide";
        app_context.package.version = Version{0, 1, 0, {}, {}};
        app_context.package.package_name = "marltide-desktop";
        app_context.config.identifier = "com.marltide.app";
    }

    void evaluate_script(const std::string& webview_label, std::string script) override {
        scripts.push_back({webview_label, std::move(script)});
    }
    void spawn(std::function<void()> task) override { task(); }
    void run_on_main(std::function<void()> task) override { task(); }
    [[nodiscard]] const AppContext& context() const override { return app_context; }
    [[nodiscard]] const std::string& bridge_key() const override { return key; }
    Desktop& desktop() override { std::abort(); }
    ResourceTables* resources() override { return &tables; }

    AppContext app_context;
    ResourceTables tables;
    std::vector<Script> scripts;
    std::string key = "0123456789abcdefghij";
};

// Every answer given through responder(), in order; a Responder delivers at
// most one, so more than one entry means a fault outside the responder.
struct ReplyLog {
    std::shared_ptr<std::vector<Reply>> replies = std::make_shared<std::vector<Reply>>();

    [[nodiscard]] Responder responder() const {
        return Responder([log = replies](Reply reply) { log->push_back(std::move(reply)); });
    }
    [[nodiscard]] bool empty() const { return replies->empty(); }
    // The one answer; throws (failing the test) unless there is exactly one.
    [[nodiscard]] const Reply& only() const {
        if (replies->size() != 1) throw std::logic_error(std::to_string(replies->size()) + " answers, expected 1");
        return replies->front();
    }
    [[nodiscard]] std::string only_text() const { return Json::parse(only().json_text()).get<std::string>(); }
};

// A call record with a JSON payload whose answers land in the log.
inline CallRecord call_for(std::string command, Json payload, const ReplyLog& log) {
    CallRecord call;
    call.command = std::move(command);
    call.payload = std::move(payload);
    call.responder = log.responder();
    return call;
}

}  // namespace keel::testing
