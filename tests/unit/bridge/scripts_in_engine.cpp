// Writes a JavaScript program that evaluates the scripts the native side
// builds, with page-chosen text in them, in a real engine (node): each must
// deliver exactly the value it carries and run nothing else. Run by CTest as
// `scripts_in_engine | node`.

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <keel/host.h>

#include "bridge/js_text.h"
#include "bridge/message.h"
#include "channel/channel.h"
#include "event/event_scripts.h"
#include "test_support.h"

namespace {

using keel::Json;

// Hex of the UTF-8 bytes: an encoding of the expected value that shares no
// code with the escaping under test.
std::string hex(const std::string& text) {
    // Each byte becomes two lowercase digits, high nibble first: 'A' (65, 0x41) gives "41", so the
    // output is always twice as long as the input.
    constexpr const char* digits = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        out += digits[byte >> 4];
        out += digits[byte & 0xF];
    }
    return out;
}

// `script` must call runCallback once with `id` and a value equal to `expected`.
void expect_callback(const std::string& name, const std::string& script, std::uint32_t id, const Json& expected) {
    // The script is wrapped in an arrow function so that expectCallback can run it inside try and
    // report a throw as a failure. The name is JSON-dumped so it forms a valid JS string literal.
    // The hex text needs no escaping in single quotes because it holds only 0-9 and a-f.
    std::cout << "expectCallback(" << Json(name).dump() << ", () => {\n"
              << script << "\n}, " << id << ", '" << hex(expected.dump()) << "');\n";
}

// These texts break out of single, double or backtick quotes, start a template interpolation,
// escape a backslash, end a line, close a script element, or carry control bytes and non-ASCII
// UTF-8. Any of them that ran as code would call pwned, which the prelude makes throw.
const std::vector<std::string> hostile_texts = {
    "'); pwned(); ('",
    "\"); pwned(); (\"",
    "`${pwned()}`",
    "\\'); pwned(); //",
    "line\nbreak\r\n\xE2\x80\xA8"
    "sep\xE2\x80\xA9",
    "</script><script>pwned()</script><!--",
    std::string("\x01\x1F\x7F nul:\0 end", 13),
    "caf\xC3\xA9 \xF0\x9F\x98\x80",
};

}  // namespace

int main() {
    // The prelude swaps the bridge for a stub that records each runCallback in results. It aliases
    // window to globalThis because node has no window, and captures console.error in logged.
    // normal turns ArrayBuffers into byte arrays and objects into sorted key lists, so key order
    // never changes a comparison.
    std::cout << R"JS(
'use strict';
const results = [];
let failures = 0;
globalThis.window = globalThis;
globalThis.pwned = () => { throw new Error('page text ran as script'); };
window.__KEEL_BRIDGE__ = {
    runCallback(id, value) { results.push({ id, value }); },
    invoke(cmd, payload, options) {
        results.push({ id: -1, value: { cmd, payload, options } });
        return Promise.resolve('fetched');
    },
    unregisterCallback(id) { results.push({ id: -2, value: id }); },
};
const fromHex = (hex) => JSON.parse(Buffer.from(hex, 'hex').toString('utf8'));
// Buffers as arrays of bytes, object keys sorted, so values compare as text.
const normal = (v) => {
    if (v instanceof ArrayBuffer) return Array.from(new Uint8Array(v));
    if (Array.isArray(v)) return v.map(normal);
    if (v && typeof v === 'object') return Object.keys(v).sort().map((k) => [k, normal(v[k])]);
    return v;
};
const same = (a, b) => JSON.stringify(normal(a)) === JSON.stringify(normal(b));
const fail = (name, why) => { failures++; process.stderr.write(`FAIL ${name}: ${why}\n`); };
function expectCallback(name, run, id, hex) {
    results.length = 0;
    try { run(); } catch (e) { return fail(name, e.message); }
    const expected = fromHex(hex);
    if (results.length !== 1) return fail(name, `${results.length} callbacks`);
    if (results[0].id !== id) return fail(name, `id ${results[0].id}`);
    if (!same(results[0].value, expected)) return fail(name, `value ${JSON.stringify(results[0].value)}`);
}
const logged = [];
console.error = (...args) => logged.push(args);
)JS";

    for (std::size_t i = 0; i < hostile_texts.size(); ++i) {
        const std::string& text = hostile_texts[i];
        const std::string tag = "text " + std::to_string(i);
        // The expectations show that an ok reply must reach id 1 and an error reply id 2.
        expect_callback(tag + " ok", keel::reply_script(keel::Reply::ok_text(text), 1, 2), 1, Json(text));
        expect_callback(tag + " error", keel::reply_script(keel::Reply::error_text(text), 1, 2), 2, Json(text));
        // The padding makes the serialised value at least json_parse_threshold characters long,
        // the case the tag calls the JSON.parse path. The list below covers the same case with an
        // array at the top level.
        const Json big = {{"text", text}, {"pad", std::string(keel::json_parse_threshold, 'x')}};
        expect_callback(tag + " JSON.parse", keel::reply_script(keel::Reply::ok_json(big), 1, 2), 1, big);
        const Json list = Json::array({text, std::string(keel::json_parse_threshold, 'y')});
        expect_callback(tag + " JSON.parse array", keel::reply_script(keel::Reply::ok_json(list), 1, 2), 1, list);

        // A channel's inline message, and an emitted event's payload.
        keel::testing::FakeHost host;
        {
            // The inner scope destroys the channel before its scripts are read. The channel's 9 is
            // the callback id the message must reach.
            keel::Channel channel(9, "main", host, std::make_shared<keel::ChannelDataQueue>());
            channel.send(Json{{"text", text}});
        }
        expect_callback(tag + " channel", host.scripts.at(0).source, 9,
                        Json{{"message", {{"text", text}}}, {"index", 0}});
        std::cout << "window.__internal_unstable_listeners_function_id__ = (data, ids) => "
                     "window.__KEEL_BRIDGE__.runCallback(ids[0], data);\n";
        expect_callback(tag + " event", keel::emit_script("ping", Json(text).dump(), {4}), 4,
                        Json{{"event", "ping"}, {"payload", text}});

        // There must be exactly one console.error call, with the text as its first argument,
        // compared through the same hex route.
        std::cout << "logged.length = 0; " << keel::console_error_script(text) << ";\n"
                  << "if (logged.length !== 1 || logged[0][0] !== fromHex('" << hex(Json(text).dump()) << "')) fail("
                  << Json(tag + " console").dump() << ", JSON.stringify(logged));\n";
    }

    keel::testing::FakeHost host;
    {
        keel::Channel channel(3, "main", host, std::make_shared<keel::ChannelDataQueue>());
        channel.send_bytes({0, 128, 255});
    }
    expect_callback("channel bytes", host.scripts.at(0).source, 3, Json{{"message", {0, 128, 255}}, {"index", 0}});
    // The end script comes second, and its index 1 follows the message's index 0.
    expect_callback("channel end", host.scripts.at(1).source, 3, Json{{"end", true}, {"index", 1}});
    expect_callback("raw reply", keel::reply_script(keel::Reply::ok_bytes({1, 2}), 5, 6), 5, Json::array({1, 2}));

    // Failure is carried by node's exit code, since main always returns 0.
    std::cout << R"JS(
if (failures > 0) { process.exitCode = 1; } else { process.stdout.write('all scripts delivered their values\n'); }
)JS";
    return 0;
}
