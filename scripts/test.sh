#!/usr/bin/env bash
# Sets up, builds and runs every test (unit, page-script and end-to-end).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh release
# End-to-end tests start their own virtual displays; the rest needs none.
ctest --preset release -j 2

# The parsers of page input, fuzzed for a bounded time (clang + libFuzzer).
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target fuzz_scheme_request fuzz_ipc_message fuzz_json_reader fuzz_window_entry
ctest --test-dir build/fuzz -L fuzz --output-on-failure
