#!/usr/bin/env bash
# Sets up, builds and starts MarlTide. With --xvfb it runs on a virtual
# display (for machines without one).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh release
if [ "${1:-}" = "--xvfb" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" build/release/src/marltide
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "MarlTide needs a display: none is set (DISPLAY / WAYLAND_DISPLAY)." >&2
  echo "Run it from a desktop session, or on a virtual display with: scripts/run.sh --xvfb" >&2
  exit 1
fi
exec build/release/src/marltide
