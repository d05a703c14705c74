/*
 * Runs every call through classification, the key check, the access decision and dispatch, in that
 * order, with each step supplied through CallHandlerSettings. handle takes the call by value, so
 * the origin and anything access stores travel with that copy into dispatch.
 */
#include "bridge/call_handler.h"

#include <cstdio>
#include <exception>

#include "base/url.h"
#include "bridge/bridge_key.h"
#include "bridge/js_text.h"

namespace keel {

CallHandler::CallHandler(CallHandlerSettings settings) : settings_(std::move(settings)) {
    // With a default in place, handle can call wrong_key without a null check.
    if (!settings_.wrong_key) settings_.wrong_key = report_wrong_key;
}

void CallHandler::handle(CallRecord call) const {
    // Nothing may be answered before the key checks out: frames without the
    // key must learn nothing, not even that a handler failed.
    bool key_checked = false;
    try {
        // The origin is set before the key check, so a wrong_key callback receives it as well.
        call.origin = settings_.classify ? settings_.classify(call.page_url) : Origin::remote(call.page_url);
        if (!bridge_keys_match(call.key, settings_.key)) {
            settings_.wrong_key(call);
            return;
        }
        key_checked = true;
        if (settings_.access) {
            if (auto refusal = settings_.access(call)) {
                call.responder.reject(*refusal);
                return;
            }
        }
        if (settings_.dispatch) {
            settings_.dispatch(call);
        } else {
            // With no dispatch step, every call that passes is refused as not found.
            call.responder.reject("Command " + call.command + " not found");
        }
    } catch (const std::exception& e) {
        // what() may hold arbitrary bytes, so invalid UTF-8 is replaced before it reaches the
        // page. A throw before the key check, for example from classify, leaves the call
        // unanswered.
        if (key_checked) call.responder.reject(utf8_lossy(e.what()));
    } catch (...) {
        if (key_checked) call.responder.reject("command failed");
    }
}

void report_wrong_key(const CallRecord& call) {
    // Both values are JSON-escaped, so a newline from the page prints as \n inside the quotes.
    const std::string line = "keel: dropped a bridge call with a wrong key (command " +
                             json_string_literal(call.command) + ", page " + json_string_literal(call.page_url) + ")\n";
    std::fputs(line.c_str(), stderr);
}

}  // namespace keel
