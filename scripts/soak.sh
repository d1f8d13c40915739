#!/usr/bin/env bash
# The carrom soak: a drag bot plays whole matches against the computer through the real game binary,
# headless, and each must end with a result within 15 minutes of play, with no stuck overlap guard and no
# result undone (tests/carrom/scenarios/soak_bot.py says how each is judged). Builds in build/ (or
# $FB_BUILD_DIR) first. Not part of ctest: 50 matches take a minute or so of machine time.
# Extra arguments go to the bot, for example --matches 200 --first-seed 1000 --jobs 4.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FB_BUILD_DIR:-$root/build}"
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "$(nproc)" --target flickboard
exec python3 "$root/tests/carrom/scenarios/soak_bot.py" "$build/src/flickboard" --matches 50 "$@"
