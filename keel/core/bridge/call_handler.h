#pragma once

// What happens to every parsed call, whichever transport brought it:
// classify the page, check the bridge key, apply the access decision, then
// dispatch.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <keel/acl.h>
#include <keel/call.h>

namespace keel {

struct CallHandlerSettings {
    // The process's bridge key.
    std::string key;
    // Local or remote, from the page URL. Without one, every page is remote.
    std::function<Origin(std::string_view page_url)> classify;
    // The access decision: the refusal text, or nothing to go on. It may
    // store the lookup's answer in call.acl. Without one, every call passes;
    // the application plugs in the access authority's enforcement here.
    std::function<std::optional<std::string>(CallRecord&)> access;
    // Told about a call with a wrong key, which is dropped unanswered.
    // Without one, a line goes to standard error (report_wrong_key).
    std::function<void(const CallRecord&)> wrong_key;
    // Routes the call and answers it exactly once.
    std::function<void(CallRecord&)> dispatch;
};

class CallHandler {
public:
    explicit CallHandler(CallHandlerSettings settings);

    // Takes the call through the steps. A wrong key ends it with no answer at
    // all; a refusal is answered with the access step's text. A handler that
    // throws is answered with a failure instead of unwinding into the caller.
    void handle(CallRecord call) const;

private:
    CallHandlerSettings settings_;
};

// One line on standard error that names the command and page (escaped, so a
// page cannot forge extra lines) but never a key.
void report_wrong_key(const CallRecord& call);

}  // namespace keel
