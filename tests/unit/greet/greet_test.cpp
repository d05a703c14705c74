/*
 * Tests the greet command end to end through keel::dispatch with greet_handler, along with
 * shortest_decimal, whose output appears in the type errors. Each dispatched call must be answered
 * exactly once, either with the greeting or with an error whose text is compared in full. A
 * command that greet_handler does not own must be declined without an answer.
 */
#include "greet.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "../bridge/test_support.h"
#include "bridge/dispatch.h"
#include "json_value_text.h"

namespace marltide {
namespace {

using keel::Json;
using keel::testing::ReplyLog;

// The payload is either JSON or bytes. ok and text are the expected answer and its text.
struct Case {
    const char* name;
    const char* command;
    keel::Payload payload;
    bool ok;
    std::string text;
};

// This is the shared start of every wrong-type message for the name argument.
const std::string type_error = "invalid args `name` for command `greet`: invalid type: ";

TEST(Greet, AnswersThroughDispatch) {
    // The name is used exactly as given, and extra keys are ignored. A missing key, a wrongly
    // cased key, an array or a null payload all count as a missing name, and bytes get their own
    // error. Type errors name the kind and value, with floats written as shortest_decimal writes
    // them, so 1e3 shows as 1000.0. Commands must match exactly, and dispatch answers any other
    // command as not found.
    const std::vector<Case> cases = {
        {"a name", "greet", Json{{"name", "Ana"}}, true, "Hello, Ana! You've been greeted from C++!"},
        {"empty name", "greet", Json{{"name", ""}}, true, "Hello, ! You've been greeted from C++!"},
        {"markup kept", "greet", Json{{"name", "<b>&</b>"}}, true, "Hello, <b>&</b>! You've been greeted from C++!"},
        {"spaces kept", "greet", Json{{"name", "  Ana \n"}}, true, "Hello,   Ana \n! You've been greeted from C++!"},
        {"other keys ignored", "greet", Json{{"name", "Bo"}, {"age", 3}}, true,
         "Hello, Bo! You've been greeted from C++!"},
        {"empty object", "greet", Json::object(), false, "command greet missing required key name"},
        {"key is case-sensitive", "greet", Json{{"Name", "Ana"}}, false, "command greet missing required key name"},
        {"not an object", "greet", Json::array({"Ana"}), false, "command greet missing required key name"},
        {"null payload", "greet", Json(), false, "command greet missing required key name"},
        {"raw bytes", "greet", keel::Bytes{65}, false,
         "command greet expected a value for key name but the IPC call used a bytes payload"},
        {"integer", "greet", Json{{"name", 5}}, false, type_error + "integer `5`, expected a borrowed string"},
        {"negative", "greet", Json::parse(R"({"name":-12})"), false,
         type_error + "integer `-12`, expected a borrowed string"},
        {"big unsigned", "greet", Json::parse(R"({"name":18446744073709551615})"), false,
         type_error + "integer `18446744073709551615`, expected a borrowed string"},
        {"fraction", "greet", Json::parse(R"({"name":1.5})"), false,
         type_error + "floating point `1.5`, expected a borrowed string"},
        {"integral float", "greet", Json::parse(R"({"name":5.0})"), false,
         type_error + "floating point `5.0`, expected a borrowed string"},
        {"exponent", "greet", Json::parse(R"({"name":1e3})"), false,
         type_error + "floating point `1000.0`, expected a borrowed string"},
        {"null", "greet", Json{{"name", nullptr}}, false, type_error + "null, expected a borrowed string"},
        {"boolean", "greet", Json{{"name", false}}, false, type_error + "boolean `false`, expected a borrowed string"},
        {"array", "greet", Json{{"name", {"A", "B"}}}, false, type_error + "sequence, expected a borrowed string"},
        {"object", "greet", Json{{"name", {{"first", "A"}}}}, false, type_error + "map, expected a borrowed string"},
        {"capital G", "Greet", Json{{"name", "Ana"}}, false, "Command Greet not found"},
        {"trailing space", "greet ", Json{{"name", "Ana"}}, false, "Command greet  not found"},
        {"longer name", "greeting", Json{{"name", "Ana"}}, false, "Command greeting not found"},
    };
    // One GroupStore serves all cases, since dispatch takes it for each call.
    keel::GroupStore groups;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReplyLog log;
        keel::CallRecord call;
        call.command = c.command;
        call.payload = c.payload;
        call.responder = log.responder();
        keel::dispatch(call, groups, greet_handler);
        // only() throws unless exactly one answer arrived, so a call left unanswered or answered
        // twice fails here.
        EXPECT_EQ(log.only().is_ok(), c.ok);
        EXPECT_EQ(log.only_text(), c.text);
    }
}

TEST(Greet, DeclinesOtherCommandsWithoutAnswering) {
    ReplyLog log;
    keel::CallRecord call = keel::testing::call_for("plugin:greet|greet", Json{{"name", "Ana"}}, log);
    // Returning false leaves the call to dispatch, and the log shows that the handler gave no
    // answer of its own.
    EXPECT_FALSE(greet_handler(call));
    EXPECT_TRUE(log.empty());
}

TEST(ShortestDecimal, ReadsAsFloatingPointAndRoundTrips) {
    const std::vector<std::pair<double, std::string>> cases = {
        {1.5, "1.5"},
        {1e3, "1000.0"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {-2.25, "-2.25"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {0.00001, "0.00001"},
        {1e-6, "1e-6"},
        {1.5e-7, "1.5e-7"},
        {1e15, "1000000000000000.0"},
        {1e16, "1e16"},
        {1.2345678901234568e20, "1.2345678901234568e20"},
        {1.7976931348623157e308, "1.7976931348623157e308"},
        {5e-324, "5e-324"},
    };
    // Integral values keep a ".0", and fixed notation holds up to 1e15 and down to 0.00001. 1e16,
    // 1e-6 and smaller values switch to exponent form. strtod must read each text back to the same
    // double, so the digits suffice. -0.0 equals 0.0 as a double, so only the text checks its
    // sign.
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(shortest_decimal(value), text);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    }
}

}  // namespace
}  // namespace marltide
