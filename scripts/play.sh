#!/usr/bin/env bash
# Sets up, builds and starts the game in a window. Arguments go to the game (for example --headless).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
FB_BUILD_DIR="${FB_BUILD_DIR:-$root/build}" bash "$root/scripts/build.sh"
exec "${FB_BUILD_DIR:-$root/build}/src/flickboard" "$@"
