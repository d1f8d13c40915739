#!/usr/bin/env bash
# The speed figures, each printed with its goal and whether it is met (goals live here, never in tests):
#  1. physics: one fixed step of the engine (its per-step dispatch included) with the bodies of the carrom
#     match scene and of the soccer match scene ("Game-qz"), next to raw Box2D / Bullet with the same bodies
#     and settings (goal: engine / raw at most 1.25), cases interleaved in a random order;
#  2. the headless game: simulated seconds per wall second for the golden full match against the computer
#     (goal: at least 1000), fresh process to the first match frame (goal: under 100 ms) and resident
#     memory after the splash, the menu and one match (goal: under 40 MB), peak included, on this machine's
#     picture cache and on an empty one (a first start, on the pictures the build baked);
#  3. pictures: the splash, the main menu with its REWARDS tab, a carrom match and the soccer menus walked
#     on an empty picture cache with nothing shipped, on an empty one with the baked pictures shipped, and
#     on a filled one, every frame timed (goal: no frame spends more than 16 ms making pictures).
# Optimised build (RelWithDebInfo) in build-bench/ (or $FB_BUILD_DIR). Not part of ctest.
# Arguments: [physics rounds] [process runs] [picture walks].
set -euo pipefail
bash "$(cd "$(dirname "$0")" && pwd)/setup.sh"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FB_BUILD_DIR:-$root/build-bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFB_BUILD_BENCH=ON -DFB_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target physics_bench picture_frames flickboard pictures
echo "== physics step, engine against raw =="
"$build/bench/physics_bench" "${1:-40}"
echo
echo "== the headless game =="
python3 "$root/bench/match_figures.py" "$build/src/flickboard" "$root" "${2:-7}"
echo
echo "== pictures, empty cache against a filled one =="
"$build/bench/picture_frames" "${3:-3}"
