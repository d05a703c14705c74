// The native cost of bridge calls: one `greet` call from the scheme request
// to the response (parse, classify, key check, dispatch, reply), the same
// over the message channel, and parsing a large raw-bytes request.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <utility>

#include "bridge/call_handler.h"
#include "bridge/dispatch.h"
#include "bridge/group_store.h"
#include "bridge/message.h"
#include "bridge/request.h"
#include "greet.h"

namespace {

constexpr const char* key = "Hb7kM%0q:vR2]xW8sT!e";

keel::HttpRequest greet_request(std::string content_type, keel::Bytes body) {
    keel::HttpRequest request{"POST", "ipc://localhost/greet", {}, std::move(body)};
    request.headers.add("Content-Type", std::move(content_type));
    request.headers.add("Keel-Key", key);
    request.headers.add("Origin", "keel://localhost");
    request.headers.add("Keel-Callback", "3141592653");
    request.headers.add("Keel-Error", "2718281828");
    request.headers.add("Accept", "*/*");
    request.headers.add("User-Agent", "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15");
    return request;
}

// Everything after parsing, as the application wires it; the access step is
// left out because it belongs to the access authority.
keel::CallHandler make_handler(keel::GroupStore& groups) {
    keel::CallHandlerSettings settings;
    settings.key = key;
    settings.classify = [](std::string_view url) {
        return url.starts_with("keel://localhost") ? keel::Origin::local() : keel::Origin::remote(std::string(url));
    };
    settings.dispatch = [&groups](keel::CallRecord& call) { keel::dispatch(call, groups, marltide::greet_handler); };
    return keel::CallHandler(std::move(settings));
}

void SchemeGreetCall(benchmark::State& state) {
    keel::GroupStore groups;
    const keel::CallHandler handler = make_handler(groups);
    const std::string body = R"({"name":"Ana"})";
    const keel::HttpRequest prototype = greet_request("application/json", keel::Bytes(body.begin(), body.end()));
    keel::HttpResponse response;
    for (auto _ : state) {
        auto outcome = keel::read_scheme_request(prototype, true);
        auto& call = std::get<keel::CallRecord>(outcome);
        call.responder =
            keel::Responder([&response](keel::Reply reply) { response = keel::reply_response(std::move(reply)); });
        handler.handle(std::move(call));
        benchmark::DoNotOptimize(response.body.data());
    }
    if (response.status != 200 || response.header("Keel-Reply") != "ok") state.SkipWithError("greet failed");
}
BENCHMARK(SchemeGreetCall);

void MessageChannelGreetCall(benchmark::State& state) {
    keel::GroupStore groups;
    const keel::CallHandler handler = make_handler(groups);
    const std::string message = std::string(R"({"cmd":"greet","callback":3141592653,"error":2718281828,)") +
                                R"("payload":{"name":"Ana"},"options":{"headers":{}},"__KEEL_KEY__":")" + key + "\"}";
    std::string script;
    for (auto _ : state) {
        auto call = keel::parse_ipc_message(message, "keel://localhost/index.html");
        const auto callback = call->callback_id;
        const auto error = call->error_id;
        call->responder = keel::Responder(
            [&script, callback, error](keel::Reply reply) { script = keel::reply_script(reply, callback, error); });
        handler.handle(std::move(*call));
        benchmark::DoNotOptimize(script.data());
    }
    if (script.find("Hello, Ana!") == std::string::npos) state.SkipWithError("greet failed");
}
BENCHMARK(MessageChannelGreetCall);

// Parsing only, timed by hand around the parse: copying each request's body
// in and freeing it are left out. The body is moved into the record, never
// copied, so the time should not grow with its size.
void RawBytesRequestParse(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const keel::HttpRequest prototype = greet_request("application/octet-stream", keel::Bytes(size, 0xA5));
    for (auto _ : state) {
        keel::HttpRequest request = prototype;
        const auto start = std::chrono::steady_clock::now();
        auto call = keel::parse_call_request(std::move(request));
        benchmark::DoNotOptimize(std::get<keel::Bytes>(call->payload).data());
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(RawBytesRequestParse)->Arg(8 << 20)->Arg(1 << 10)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A 1 MiB JSON body, for comparison: strict check plus building the value.
void JsonRequestParse(benchmark::State& state) {
    std::string body = "[";
    while (body.size() < static_cast<std::size_t>(state.range(0))) body += R"({"name":"Ana","n":12345,"ok":true},)";
    body.back() = ']';
    const keel::HttpRequest prototype = greet_request("application/json", keel::Bytes(body.begin(), body.end()));
    for (auto _ : state) {
        keel::HttpRequest request = prototype;
        const auto start = std::chrono::steady_clock::now();
        auto call = keel::parse_call_request(std::move(request));
        benchmark::DoNotOptimize(&call);
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(body.size()));
}
BENCHMARK(JsonRequestParse)->Arg(1 << 20)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
