#!/usr/bin/env bash
# A whole-match soak under AddressSanitizer and UndefinedBehaviorSanitizer. It takes many minutes, so CI
# does not run it.
#
# Builds the game into build-sanitize/ (the folder and options of `FB_SANITIZE=1 scripts/test.sh`), then
# plays matches against the computer and matches on one device through the headless game with an
# open-loop drag bot: every cycle it slides white's striker with the slider, pulls back from it towards a
# random point of the board and lets go, and on one device pulls black's striker the same way (a drag on
# the other side's turn fires nothing, as for a finger). A match still running after LIMIT seconds of
# play is ended by ResultCall, so that every run goes through the result, the payout, the double reward
# and the rematch. A run fails when the game exits with a status other than 0 or prints a sanitizer
# report; matches that needed ResultCall are counted, not failed.
#
#   scripts/soak-sanitize.sh [--matches N] [--jobs J] [--first-seed S]   (50 of each kind by default)
#
# Prints one line per match and a summary; exits 1 when any run failed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FB_BUILD_DIR:-$root/build-sanitize}"
cmake -S "$root" -B "$build" -G Ninja -DFB_SANITIZE=ON -DFB_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" --target flickboard
export SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
exec python3 - "$build/src/flickboard" "$@" <<'PY'
import argparse
import concurrent.futures
import json
import os
import random
import subprocess
import sys

BASE_Y = 1.26                # each side's base line lies at -BASE_Y (white) and +BASE_Y (black)
SLIDER_X0, SLIDER_W, SLIDER_Y = 152, 776, 395  # white's slider track in screen points
LIMIT = 15 * 60              # seconds of play before the match is ended by ResultCall
SLIDE_S, PULL_S, WAIT_S = 0.2, 0.4, 1.0
REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "UndefinedBehaviorSanitizer")
KINDS = {"computer": 2, "device": 3}


def pull(rnd, side):
    """A pull on the striker of `side` (+1 white, -1 black) from a random spot of its line."""
    y = -side * BASE_Y
    sx = rnd.uniform(-1.1, 1.1)
    tx, ty = rnd.uniform(-1.4, 1.4), rnd.uniform(-1.5, 1.5)
    dx, dy = tx - sx, ty - y
    n = max((dx * dx + dy * dy) ** 0.5, 1e-3)
    k = rnd.uniform(0.3, 1.0)
    return sx, {"drag": {"from": [round(sx, 4), y], "to": [round(sx - dx / n * k, 4), round(y - dy / n * k, 4)],
                         "seconds": PULL_S}}


def script(kind, seed):
    rnd = random.Random(seed * 2 + (kind == "device"))
    steps = [{"network": True}, {"load": KINDS[kind]}, {"frames": 30}]
    cycle = SLIDE_S + PULL_S + WAIT_S + (PULL_S if kind == "device" else 0)
    for _ in range(int(LIMIT / cycle)):
        sx, shot = pull(rnd, +1)
        x = SLIDER_X0 + SLIDER_W * (sx / 2.3 + 0.5)
        steps.append({"drag": {"from": [540, SLIDER_Y], "to": [round(x, 1), SLIDER_Y], "seconds": SLIDE_S,
                               "space": "screen"}})
        steps.append(shot)
        if kind == "device":
            steps.append(pull(rnd, -1)[1])
        steps.append({"wait": WAIT_S})
    steps += [{"get": "_Gameplay_UI.once"},
              {"call": "_Gameplay_UI", "op": "ResultCall"}, {"wait": 3.5},
              {"call": "_Gameplay_UI", "op": "Reward2xCoins"}, {"call": "_Gameplay_UI", "op": "Reward2xCoins"},
              {"call": "_Gameplay_UI", "op": "CallRematch"}, {"call": "_Gameplay_UI", "op": "CallRematch"},
              {"wait": 8}, {"dump": "profile"}]
    return steps


def play(binary, kind, seed):
    p = subprocess.run([binary, "--headless", "--profile", ":memory:", "--seed", str(seed), "--script", "-"],
                       input=json.dumps(script(kind, seed)), capture_output=True, text=True)
    reports = [line for line in p.stderr.splitlines() if any(r in line for r in REPORTS)]
    ended = False
    for line in p.stdout.splitlines():
        try:
            value = json.loads(line)
        except ValueError:
            continue
        if isinstance(value, dict) and value.get("get") == "_Gameplay_UI.once":
            ended = value.get("value") is True
    problems = []
    if p.returncode != 0:
        problems.append(f"exit {p.returncode}: {p.stderr.strip().splitlines()[-1:] or ['']}")
    problems += reports[:3]
    return kind, seed, ended, problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--matches", type=int, default=50)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--first-seed", type=int, default=1)
    a = ap.parse_args()
    runs = [(k, s) for k in KINDS for s in range(a.first_seed, a.first_seed + a.matches)]
    failed = unfinished = 0
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for kind, seed, ended, problems in pool.map(lambda r: play(a.binary, *r), runs):
            failed += bool(problems)
            unfinished += not ended
            state = "FAIL " + "; ".join(problems) if problems else "ok"
            print(f"{kind:8} seed {seed:4}: {'result by play' if ended else 'ended by ResultCall'}, {state}",
                  flush=True)
    print(f"{len(runs)} runs, {failed} with a sanitizer report or a bad exit, {unfinished} ended by ResultCall")
    return 1 if failed else 0


sys.exit(main())
PY
