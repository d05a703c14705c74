// Cost of the access decision per bridge call on the shipped tables.

#include <benchmark/benchmark.h>

#include "access/enforcement.h"
#include "access/origin.h"
#include "marltide_access_tables.h"

namespace {

// The authority, the classifier and the call record are built once, so each iteration times only
// classifying the page address and the access decision. DoNotOptimize on call.acl keeps the stored
// lookup answer from being discarded.
void run_decision(benchmark::State& state, const char* page_url, const char* command) {
    const auto authority = marltide::access::make_authority();
    const keel::OriginClassifier classifier("keel", "keel://localhost", {"keel", "ipc"});
    keel::CallRecord call;
    call.command = command;
    call.window_label = "main";
    call.webview_label = "main";
    call.page_url = page_url;
    for (auto _ : state) {
        call.origin = classifier.classify(call.page_url);
        benchmark::DoNotOptimize(keel::enforce_access(*authority, call));
        benchmark::DoNotOptimize(call.acl);
    }
}

// A local content page calling a plugin command.
void BM_GrantedLocal(benchmark::State& state) {
    run_decision(state, "keel://localhost/index.html", "plugin:window|title");
}
// A remote page calling a plugin command.
void BM_RefusedRemote(benchmark::State& state) {
    run_decision(state, "https://app.marltide.com/dashboard", "plugin:opener|open_url");
}
// A remote page calling the app command "greet", which is subject to the tables only when the app
// has its own ACL.
void BM_AppCommandRemote(benchmark::State& state) {
    run_decision(state, "https://app.marltide.com/dashboard", "greet");
}

// Times building the authority on its own, a cost run_decision keeps out of its loop.
void BM_MakeAuthority(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(marltide::access::make_authority());
}

BENCHMARK(BM_GrantedLocal);
BENCHMARK(BM_RefusedRemote);
BENCHMARK(BM_AppCommandRemote);
BENCHMARK(BM_MakeAuthority);

}  // namespace

BENCHMARK_MAIN();
