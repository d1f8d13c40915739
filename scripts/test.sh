#!/usr/bin/env bash
# Sets up, builds and runs every test. Tests that need a display run under Xvfb when no display is set.
# Then, where Node.js is (it is on every machine), the game server's tests, after npm ci when needed.
# FB_SANITIZE=1 builds into build-sanitize/ with AddressSanitizer and UndefinedBehaviorSanitizer.
# FB_WERROR=1 makes warnings errors (CI sets it). Extra arguments go to CMake.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
werror=OFF
if [ "${FB_WERROR:-0}" = 1 ]; then werror=ON; fi
if [ "${FB_SANITIZE:-0}" = 1 ]; then
  build="${FB_BUILD_DIR:-$root/build-sanitize}"
  FB_BUILD_DIR="$build" bash "$root/scripts/build.sh" -DFB_SANITIZE=ON -DFB_BUILD_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=Debug -DFB_WERROR="$werror" "$@"
else
  build="${FB_BUILD_DIR:-$root/build}"
  FB_BUILD_DIR="$build" bash "$root/scripts/build.sh" -DFB_WERROR="$werror" "$@"
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
run=(ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300)
ctest_run() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}" "$@"
  else
    "${run[@]}" "$@"
  fi
}
if [ "${FB_SANITIZE:-0}" = 1 ]; then
  # The GL driver keeps a few bytes in a module it unloads at exit, where no suppression can name it:
  # the tests that open a GL context run without the leak check.
  gl='WindowTest|HeadlessScreenshot'
  ctest_run -E "$gl"
  ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" ctest_run -R "$gl"
else
  ctest_run
  # The game server's tests (Node's test runner), against this build's game as referee.
  if command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
    bash "$root/scripts/server-packages.sh"
    (cd "$root/server" && FLICKBOARD_BIN="$build/src/flickboard" node --test --test-concurrency=1 test/*.test.js)
  else
    echo "test.sh: no Node.js here; the server's tests are left out"
  fi
fi
