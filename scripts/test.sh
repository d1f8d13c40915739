#!/usr/bin/env bash
# Sets up, builds and runs every test. Tests that need a display run under Xvfb when no display is set.
# FB_SANITIZE=1 builds into build-sanitize/ with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${FB_SANITIZE:-0}" = 1 ]; then
  build="${FB_BUILD_DIR:-$root/build-sanitize}"
  FB_BUILD_DIR="$build" bash "$root/scripts/build.sh" -DFB_SANITIZE=ON -DFB_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
else
  build="${FB_BUILD_DIR:-$root/build}"
  FB_BUILD_DIR="$build" bash "$root/scripts/build.sh"
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
run=(ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300)
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}"
else
  "${run[@]}"
fi
