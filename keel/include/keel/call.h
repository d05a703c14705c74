#pragma once

// One bridge call as command handlers see it, and the one-shot responder
// through which it is answered.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <keel/acl.h>
#include <keel/json.h>

namespace keel {

using Bytes = std::vector<std::uint8_t>;

// A call's arguments: a JSON value, or raw bytes sent as application/octet-stream.
using Payload = std::variant<Json, Bytes>;

// Request headers in arrival order. Names compare case-insensitively.
class Headers {
public:
    void add(std::string name, std::string value);
    // First value under the name, if any.
    [[nodiscard]] std::optional<std::string_view> get(std::string_view name) const;
    [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

// An answer to a call. Success carries JSON text or raw bytes; failure
// carries the JSON text of its value (a JSON string holding the message for
// every failure the shell produces).
struct Reply {
    enum class Kind { ok, error };
    Kind kind = Kind::ok;
    std::variant<std::string, Bytes> body;  // JSON text, or raw bytes (success only)

    static Reply ok_json(const Json& value);
    static Reply ok_text(std::string_view text);  // the text as a JSON string literal
    static Reply ok_bytes(Bytes bytes);
    static Reply error_json(const Json& value);
    static Reply error_text(std::string_view message);  // message as a JSON string literal

    [[nodiscard]] bool is_ok() const { return kind == Kind::ok; }
    [[nodiscard]] bool is_bytes() const { return std::holds_alternative<Bytes>(body); }
    [[nodiscard]] const std::string& json_text() const { return std::get<std::string>(body); }
    [[nodiscard]] const Bytes& bytes() const { return std::get<Bytes>(body); }
};

// Takes one answer; later answers are dropped. Copies share the same slot,
// so a call handed to a worker thread is still answered exactly once. The
// sink decides which thread delivers the answer to the page.
class Responder {
public:
    using Sink = std::function<void(Reply)>;

    Responder() = default;
    explicit Responder(Sink sink);

    // Returns false when the call was already answered.
    bool respond(Reply reply) const;
    bool resolve(const Json& value) const { return respond(Reply::ok_json(value)); }
    bool reject(std::string_view message) const { return respond(Reply::error_text(message)); }
    [[nodiscard]] bool answered() const;

private:
    struct Slot;
    std::shared_ptr<Slot> slot_;
};

// One bridge call as dispatch receives it.
struct CallRecord {
    std::string command;  // as sent; dispatch reduces group commands to the bare name
    std::string webview_label;
    std::string window_label;
    std::string page_url;
    Origin origin;
    std::uint32_t callback_id = 0;
    std::uint32_t error_id = 0;
    Payload payload = Json::object();
    Headers headers;
    std::string key;                               // the bridge key the page sent
    std::optional<std::vector<CommandEntry>> acl;  // the access lookup's answer
    Responder responder;
};

}  // namespace keel
