#!/usr/bin/env bash
# Sets up, builds and runs every test (unit, page-script and end-to-end).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh release
# End-to-end tests start their own virtual displays; the rest needs none.
ctest --preset release -j 2
