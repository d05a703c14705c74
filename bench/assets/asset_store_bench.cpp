// Cost of serving the start page: decompressing each embedded file, and a
// whole content-scheme response for the page.

#include <benchmark/benchmark.h>

#include <string>

#include <marltide/embedded_assets.h>

#include "assets/content_handler.h"

namespace {

const keel::AssetStore& store() {
    // Built once on first use and shared by every registered run, so building the store is never
    // timed.
    static const auto instance = marltide::make_embedded_assets();
    return *instance;
}

void register_benchmarks() {
    for (const keel::StoredAsset& entry : store().entries()) {
        const std::string key(entry.key);
        // One run per stored file, named "get " plus its key. Each lambda captures its own copy of
        // the key rather than the store's entry.
        benchmark::RegisterBenchmark(("get " + key).c_str(), [key](benchmark::State& state) {
            for (auto _ : state) benchmark::DoNotOptimize(store().get(key));
        })->Unit(benchmark::kMicrosecond);
    }

    benchmark::RegisterBenchmark("respond keel://localhost/ with a policy", [](benchmark::State& state) {
        keel::SecurityConfig security;
        security.csp = keel::CspPolicy{"default-src 'self'"};
        // The handler is built outside the loop with a policy set, so each response to the root
        // also pays for composing the policy into the page.
        const keel::ContentHandler handler(store(), "https://app.marltide.com", security);
        for (auto _ : state) benchmark::DoNotOptimize(handler.respond("keel://localhost/"));
    })->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
    // Runs are registered at run time from the store's entries, which is why this main stands in
    // for BENCHMARK_MAIN. Unrecognized arguments end the program with status 1.
    register_benchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
