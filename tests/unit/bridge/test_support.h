#pragma once

// Shared pieces of the bridge tests: a host that records the scripts it is
// asked to evaluate, and a responder that records the answers of a call.

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <keel/call.h>
#include <keel/host.h>

namespace keel::testing {

class FakeHost final : public Host {
public:
    struct Script {
        std::string webview;
        std::string source;
    };
    std::vector<Script> scripts;

    void evaluate_script(const std::string& webview_label, std::string script) override {
        scripts.push_back({webview_label, std::move(script)});
    }
    void spawn(std::function<void()> task) override { task(); }
    void run_on_main(std::function<void()> task) override { task(); }
    // Nothing under test reads these.
    [[nodiscard]] const AppContext& context() const override { std::abort(); }
    [[nodiscard]] const std::string& bridge_key() const override { return key; }
    Desktop& desktop() override { std::abort(); }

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
