#!/usr/bin/env python3
"""A soak of the carrom match against the computer: a simple drag bot plays whole matches through the real
game binary (headless) and every match must end with a result within 15 minutes of play, with no stuck
overlap guard and no result undone.

The bot plays open loop, as a player who does not look closely would: every cycle it slides the striker
to a random spot with the placement slider (a drag in screen points), pulls back from the striker towards
a random point of the board and lets go. Drags on the computer's turn, during the glide or while the
striker stands on a disc fire nothing, as they would for a finger. After each cycle the match state is
read with "get" steps and checked:

- stuck guard: the overlap guard (`CannnotHit`) stays set for STUCK_SAMPLES cycles in a row while the
  striker rests on its base line, although the bot slid it to a new spot every cycle;
- result undone: once the result is declared, the winner, the winner's count of six, the "Finished"
  pop-up or the stopped game change;
- no result: `once` is still true after LIMIT seconds of play.

    tests/carrom/scenarios/soak_bot.py BUILD/src/flickboard [--matches 50] [--jobs 8] [--first-seed 1]

Prints one line per match and a summary; exits 1 when any match failed.
"""
import argparse
import concurrent.futures
import json
import os
import random
import subprocess
import sys

BASE_Y = -1.26
# The white slider's track in screen points: value v sits at x = 152 + 776 v.
SLIDER_X0, SLIDER_W, SLIDER_Y = 152, 776, 395
LIMIT = 15 * 60          # seconds of play a match may take
SLIDE_S, PULL_S, WAIT_S = 0.2, 0.4, 1.0
CYCLE = SLIDE_S + PULL_S + WAIT_S
STUCK_SAMPLES = 6
GETS = ["_Play_Controls.WhiteTurn", "_Play_Controls.BlackTurn", "_Play_Controls.isResettingStriker",
        "Striker.canHit", "_Input_Controls.CannnotHit", "_AI_Controls.CannnotHit", "_Play_Controls.once",
        "_Play_Controls.NoOfWhiteDiscPocked", "_Play_Controls.NoOfBlackDiscPocked", "_Gameplay_UI.Winner",
        "_Gameplay_UI.IsStopGame", "Canvas/TurnPopup/Text.text"]


def script(seed):
    rnd = random.Random(seed)
    steps = [{"network": True}, {"load": 2}, {"frames": 30}]
    for _ in range(int(LIMIT / CYCLE) + 1):
        sx = rnd.uniform(-1.1, 1.1)
        target = (rnd.uniform(-1.4, 1.4), rnd.uniform(-0.7, 1.5))
        dx, dy = target[0] - sx, target[1] - BASE_Y
        n = (dx * dx + dy * dy) ** 0.5
        pull = rnd.uniform(0.3, 1.0)
        end = [sx - dx / n * pull, BASE_Y - dy / n * pull]
        x = SLIDER_X0 + SLIDER_W * (sx / 2.3 + 0.5)
        steps.append({"drag": {"from": [540, SLIDER_Y], "to": [round(x, 1), SLIDER_Y], "seconds": SLIDE_S,
                               "space": "screen"}})
        steps.append({"drag": {"from": [round(sx, 4), BASE_Y], "to": [round(end[0], 4), round(end[1], 4)],
                               "seconds": PULL_S}})
        steps.append({"wait": WAIT_S})
        steps += [{"get": g} for g in GETS]
    return steps


def samples(lines):
    out, cur = [], {}
    for line in lines:
        if "get" in line:
            cur[line["get"]] = line["value"]
            if line["get"] == GETS[-1]:
                out.append(cur)
                cur = {}
    return out


def play(binary, seed):
    p = subprocess.run([binary, "--headless", "--profile", ":memory:", "--seed", str(seed), "--script", "-"],
                       input=json.dumps(script(seed)), capture_output=True, text=True,
                       env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    if p.returncode != 0:
        return {"seed": seed, "problems": ["the binary failed: " + p.stderr.strip()[-300:]]}
    lines = [json.loads(l) for l in p.stdout.splitlines() if l.strip().startswith("{")]
    return judge(seed, samples(lines))


def judge(seed, ss):
    problems = []
    declared = None
    white_shots = black_shots = 0
    stuck_run = ai_stuck_run = 0
    longest_block = 0
    prev = None
    for i, s in enumerate(ss):
        t = (i + 1) * CYCLE
        if prev is not None and prev["Striker.canHit"] and not s["Striker.canHit"]:
            if prev["_Play_Controls.WhiteTurn"]:
                white_shots += 1
            else:
                black_shots += 1
        resting = s["Striker.canHit"] and not s["_Play_Controls.isResettingStriker"] and s["_Play_Controls.once"]
        if resting and s["_Play_Controls.WhiteTurn"] and s["_Input_Controls.CannnotHit"]:
            stuck_run += 1
        else:
            stuck_run = 0
        if resting and s["_Play_Controls.BlackTurn"] and s["_AI_Controls.CannnotHit"]:
            ai_stuck_run += 1
        else:
            ai_stuck_run = 0
        longest_block = max(longest_block, stuck_run, ai_stuck_run)
        if max(stuck_run, ai_stuck_run) == STUCK_SAMPLES:
            problems.append(f"stuck guard at {t:.0f} s")
        if declared is None and not s["_Play_Controls.once"]:
            declared = (t, s)
        elif declared is not None:
            first = declared[1]
            winner = first["_Gameplay_UI.Winner"]
            count = "_Play_Controls.NoOf%sDiscPocked" % winner
            if (s["_Gameplay_UI.Winner"] != winner or s[count] != first[count] or not s["_Gameplay_UI.IsStopGame"]
                    or s["Canvas/TurnPopup/Text.text"] != "Finished" or s["_Play_Controls.once"]):
                problems.append(f"result undone at {t:.0f} s")
                break
        prev = s
    if declared is None:
        problems.append(f"no result within {LIMIT} s")
    return {"seed": seed, "problems": problems, "winner": declared[1]["_Gameplay_UI.Winner"] if declared else None,
            "seconds": round(declared[0]) if declared else None, "white_shots": white_shots,
            "computer_shots": black_shots, "longest_block": longest_block}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("binary")
    ap.add_argument("--matches", type=int, default=50)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    ap.add_argument("--first-seed", type=int, default=1)
    a = ap.parse_args()
    seeds = range(a.first_seed, a.first_seed + a.matches)
    results = []
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for r in pool.map(lambda s: play(a.binary, s), seeds):
            results.append(r)
            state = "ok" if not r["problems"] else "FAILED: " + "; ".join(r["problems"])
            print(f"seed {r['seed']:3}: winner {r.get('winner')}, result after {r.get('seconds')} s, "
                  f"{r.get('white_shots')} bot shots, {r.get('computer_shots')} computer shots, "
                  f"longest guard block {r.get('longest_block')} cycles: {state}", flush=True)
    failed = [r for r in results if r["problems"]]
    done = [r for r in results if r.get("seconds") is not None]
    wins = sum(1 for r in done if r["winner"] == "White")
    print(f"{len(results)} matches: {len(results) - len(failed)} passed, {len(failed)} failed; "
          f"bot won {wins}, computer won {len(done) - wins}; "
          + (f"result after {min(r['seconds'] for r in done)} to {max(r['seconds'] for r in done)} s, "
             f"mean {sum(r['seconds'] for r in done) / len(done):.0f} s" if done else "no results"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
