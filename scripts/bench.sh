#!/usr/bin/env bash
# The speed figures, each printed with its goal and whether it is met (goals live here, never in tests):
#  1. physics: one fixed step of the engine (its per-step dispatch included) with the bodies of the carrom
#     match scene, of the soccer match scene ("Game-qz") and of the course scene ("Game", its holes laid
#     out), next to raw Box2D / Bullet with the same bodies and settings, each timed in a break, a shot in
#     play and at rest (goal: engine / raw at most 1.15 in every game and phase), cases interleaved in a
#     random order;
#  2. the headless game, for each game (carrom's golden full match against the computer, a soccer match
#     against the computer, a two-player course round): simulated seconds per wall second, the whole run
#     minus its opening (goal: at least 2000), and resident memory read at the end of the match after the
#     splash and the menu, while the process still holds the match (goal: under 40 MB), its peak beside
#     it; for carrom also a fresh process to the first match frame (goal: under 100 ms) on this machine's
#     picture cache, on an empty one (a first start, on the pictures the build baked) and with nothing
#     shipped;
#  3. pictures: the splash, the main menu with its REWARDS tab, a carrom match and the soccer menus walked
#     on an empty picture cache with nothing shipped, on an empty one with the baked pictures shipped, and
#     on a filled one, every frame timed (goal: no frame spends more than 16 ms making pictures);
#  4. window frames: the menus and every game's match in a 540 x 960 window under Xvfb with software GL,
#     each frame timed with its drawing and swap (goal: p50 at most 8.3 ms in every scene); left out with a
#     note when xvfb-run is missing;
#  5. the game server under load (bench/server_load.mjs): bot clients playing many concurrent carrom
#     matches, this build refereeing, against 1, 2 and 4 server processes over a private Redis on
#     loopback: matches per core, shot relay p50/p99 (goal p99 under 20 ms), matchmaking p99, lost shots
#     and unequal rest states (goal 0), server memory per match (goal under 2 MB), the referee's shots
#     re-simulated per second on one core; left out with a note when redis-server or node is missing.
# Optimised build (RelWithDebInfo) in build-bench/ (or $FB_BUILD_DIR). Not part of ctest.
# Arguments: [physics rounds] [process runs] [picture walks] [window frames per scene] [server matches].
set -euo pipefail
bash "$(cd "$(dirname "$0")" && pwd)/setup.sh"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FB_BUILD_DIR:-$root/build-bench}"
export SDL_AUDIODRIVER=dummy
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFB_BUILD_BENCH=ON -DFB_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target physics_bench picture_frames window_frames flickboard pictures
echo "== physics step, engine against raw =="
"$build/bench/physics_bench" "${1:-40}"
echo
echo "== the headless game =="
python3 "$root/bench/match_figures.py" "$build/src/flickboard" "$root" "${2:-7}"
echo
echo "== pictures, empty cache against a filled one =="
"$build/bench/picture_frames" "${3:-3}"
echo
echo "== window frames at 540x960, software GL =="
if command -v xvfb-run >/dev/null; then
    LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/window_frames" "${4:-180}"
else
    echo "left out: xvfb-run is not installed"
fi
echo
echo "== the game server under load, 1, 2 and 4 processes over Redis =="
if ! command -v node >/dev/null; then
    echo "left out: node is not installed"
elif ! command -v redis-server >/dev/null; then
    echo "left out: redis-server is not installed (bash scripts/server-packages.sh redis)"
else
    bash "$root/scripts/server-packages.sh"
    node "$root/bench/server_load.mjs" --referee "$build/src/flickboard" --matches "${5:-300}"
fi
