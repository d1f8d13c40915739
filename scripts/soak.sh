#!/usr/bin/env bash
# The carrom soak: bots play whole matches against the computer through the real game binary, headless,
# and each must end with a result within 15 minutes of play, with no stuck overlap guard, no result
# undone and the coins that the fee and the prize account for (tests/carrom/scenarios/soak_bot.py says
# how each is judged). The bots: random drags, an idle player, an aiming player with a hand error, and
# random drags in the points game. Builds in build/ (or $FB_BUILD_DIR) first. Not part of ctest: the
# aiming bot looks at the board before every shot and takes far longer than the others.
# Usage: scripts/soak.sh [--matches N] [--jobs N] [--first-seed N] [--bots "random idle aiming points"]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FB_BUILD_DIR:-$root/build}"
matches=100
jobs=6
bots="random idle aiming points"
extra=()
while [ $# -gt 0 ]; do
    case "$1" in
    --matches) matches="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --bots) bots="$2"; shift 2 ;;
    *) extra+=("$1"); shift ;;
    esac
done
# The machine is shared: never more than six matches at once.
if [ "$jobs" -gt 6 ]; then jobs=6; fi
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "$jobs" --target flickboard
status=0
for bot in $bots; do
    python3 "$root/tests/carrom/scenarios/soak_bot.py" "$build/src/flickboard" --bot "$bot" \
        --matches "$matches" --jobs "$jobs" "${extra[@]}" || status=1
done
exit $status
