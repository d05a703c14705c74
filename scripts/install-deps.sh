#!/usr/bin/env bash
# Installs what building, running and testing MarlTide needs on Debian 12.
# Idempotent: installs only what is missing; safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config git clang clang-tidy clang-format
  libgtk-3-dev libwebkit2gtk-4.1-dev libgl1-mesa-dri
  nlohmann-json3-dev libbrotli-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev
  python3
  xdg-utils libgtk-3-bin
  xvfb xauth xdotool wmctrl at-spi2-core libglib2.0-bin openbox x11-utils imagemagick dbus-x11
)

# Node.js (with npm) builds the page scripts and the start page; an
# installed one is kept, since mixing Node.js builds breaks npm.
if ! command -v npm >/dev/null 2>&1; then
  packages+=(nodejs npm)
fi

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Front-end and page-script build tools, pinned by their lockfiles.
for dir in frontend keel/js; do
  if [ -f "$dir/package-lock.json" ]; then
    if [ ! -d "$dir/node_modules" ] || [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
      npm ci --prefix "$dir" --no-audit --no-fund --loglevel=error
    fi
  fi
done
