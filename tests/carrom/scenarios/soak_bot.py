#!/usr/bin/env python3
"""A soak of the carrom match against the computer: bots play whole matches through the real game binary
(headless) and every match must end with a result within 15 minutes of play, with no stuck overlap guard,
no result undone, and the coins the fee and the prize account for.

The bots (--bot):
- random: plays open loop, as a player who does not look closely would: every cycle it slides the
  striker to a random spot with the placement slider (a drag in screen points), pulls back from the
  striker towards a random point of the board and lets go;
- idle: never touches the screen, so every one of its turns runs out;
- aiming: looks at the board before each of its shots and pots one of its discs: from a random spot of
  its base line it aims at the spot touching a white disc on the side away from a pocket, with a hand
  error of up to two degrees and a pull for the power the run needs;
- points: the random bot in the points game.
The classic bots reach the match as a player does, through the menu's PLAY ONLINE and the first table's
paid search (fee 150, prize 300); the points game is played from the card's VS COMPUTER, which stakes
nothing. Drags on the computer's turn, during the glide or while the striker stands on a disc fire
nothing, as they would for a finger. The match state is read with "get" steps and checked:

- stuck guard: the overlap guard (`CannnotHit`) stays set for STUCK_SAMPLES cycles in a row while the
  striker rests on its base line, although the bot slid it to a new spot every cycle (random bots);
- result undone: once the result is declared, the winner, the counts, the "Finished" pop-up or the
  stopped game change;
- no result: `once` is still true after LIMIT seconds of play;
- balance: the coins after the result are not the start less the fee plus the prize of a win.

    tests/carrom/scenarios/soak_bot.py BUILD/src/flickboard [--bot random] [--matches 50] [--jobs 6]
        [--first-seed 1]

Prints one line per match and a summary; exits 1 when any match failed.
"""
import argparse
import concurrent.futures
import json
import math
import os
import random
import subprocess
import sys

BASE_Y = -1.26
STRIKER_R, DISC_R = 0.1, 0.075
POCKETS = [(-1.72, -1.72), (1.72, -1.72), (-1.72, 1.72), (1.72, 1.72)]
# The white slider's track in screen points: value v sits at x = 152 + 776 v.
SLIDER_X0, SLIDER_W, SLIDER_Y = 152, 776, 395
LIMIT = 15 * 60          # seconds of play a match may take
SLIDE_S, PULL_S, WAIT_S = 0.2, 0.4, 1.0
CYCLE = SLIDE_S + PULL_S + WAIT_S
STUCK_SAMPLES = 6
START_COINS, FEE, PRIZE = 1000, 150, 300
# Through the menu: PLAY ONLINE, the first table, its search (5 to 9 s), the found banner and the loading.
SEARCH_S = 13
GETS = ["_Play_Controls.WhiteTurn", "_Play_Controls.BlackTurn", "_Play_Controls.isResettingStriker",
        "Striker.canHit", "_Input_Controls.CannnotHit", "_AI_Controls.CannnotHit", "_Play_Controls.once",
        "_Play_Controls.NoOfWhiteDiscPocked", "_Play_Controls.NoOfBlackDiscPocked",
        "_Play_Controls.TotalBallPockedCounter", "_Gameplay_UI.Winner", "_Gameplay_UI.IsStopGame",
        "_turn_Manager.IsStop", "Canvas/TurnPopup/Text.text"]


def start(points):
    if points:
        return [{"network": True}, {"set_profile": {"Coins": START_COINS, "CounterType": 1}}, {"load": 2},
                {"frames": 30}]
    return [{"network": True},
            {"set_profile": {"FirstTime": 1, "FisrtPlay": 1, "Coins": START_COINS, "OnlinePlayer1Name": "Bot"}},
            {"load": 1}, {"frames": 2}, {"click": "Canvas/Groups/HomeGroup/CarromCard/PlayOnline"},
            {"frames": 30}, {"click": "Canvas/GlobalPanel/Card/PlayButton"}, {"wait": SEARCH_S}]


def gets():
    return [{"get": g} for g in GETS]


def drag_shot(sx, direction, pull):
    """Slide to x = sx, then pull back from the striker against `direction` by `pull` units."""
    x = SLIDER_X0 + SLIDER_W * (sx / 2.3 + 0.5)
    end = [sx - direction[0] * pull, BASE_Y - direction[1] * pull]
    return [{"drag": {"from": [540, SLIDER_Y], "to": [round(x, 1), SLIDER_Y], "seconds": SLIDE_S,
                      "space": "screen"}},
            {"drag": {"from": [round(sx, 4), BASE_Y], "to": [round(end[0], 4), round(end[1], 4)],
                      "seconds": PULL_S}}]


def open_loop(seed, bot):
    rnd = random.Random(seed)
    steps = start(bot == "points")
    for _ in range(int(LIMIT / CYCLE) + 1):
        if bot == "idle":
            steps.append({"wait": CYCLE})
        else:
            sx = rnd.uniform(-1.1, 1.1)
            target = (rnd.uniform(-1.4, 1.4), rnd.uniform(-0.7, 1.5))
            dx, dy = target[0] - sx, target[1] - BASE_Y
            n = (dx * dx + dy * dy) ** 0.5
            steps += drag_shot(sx, (dx / n, dy / n), rnd.uniform(0.3, 1.0))
            steps.append({"wait": WAIT_S})
        steps += gets()
    return steps


def run(binary, seed, steps):
    p = subprocess.run([binary, "--headless", "--profile", ":memory:", "--seed", str(seed), "--script", "-"],
                       input=json.dumps(steps), capture_output=True, text=True,
                       env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    if p.returncode != 0:
        raise RuntimeError("the binary failed: " + p.stderr.strip()[-300:])
    return [json.loads(line) for line in p.stdout.splitlines() if line.strip().startswith("{")]


def samples(lines):
    out, cur = [], {}
    for line in lines:
        if "get" in line:
            cur[line["get"]] = line["value"]
            if line["get"] == GETS[-1]:
                out.append(cur)
                cur = {}
    return out


def seg_dist(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = dx * dx + dy * dy
    t = 0 if length == 0 else max(0, min(1, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)


def aimed_shot(rnd, pieces):
    """A pot of a white disc from a random free spot: the bot's pick, with its hand's error."""
    best = None
    for _ in range(40):
        sx = rnd.uniform(-1.15, 1.15)
        if any(math.hypot(p[0] - sx, p[1] - BASE_Y) < STRIKER_R + DISC_R + 0.01 for p in pieces.values()):
            continue
        for name, d in pieces.items():
            if "White" not in name:
                continue
            for pk in POCKETS:
                ux, uy = pk[0] - d[0], pk[1] - d[1]
                dl = math.hypot(ux, uy)
                ux, uy = ux / dl, uy / dl
                ghost = (d[0] - ux * (STRIKER_R + DISC_R), d[1] - uy * (STRIKER_R + DISC_R))
                vx, vy = ghost[0] - sx, ghost[1] - BASE_Y
                vl = math.hypot(vx, vy)
                if vl < 0.2 or (vx * ux + vy * uy) / vl < 0.5:
                    continue
                others = [p for n, p in pieces.items() if n != name]
                blocked = any(seg_dist(p, (sx, BASE_Y), ghost) < STRIKER_R + DISC_R for p in others) or \
                    any(seg_dist(p, d, pk) < 2 * DISC_R for p in others)
                cost = (1 - (vx * ux + vy * uy) / vl) * 3 + 0.15 * (vl + dl) + (5 if blocked else 0)
                if best is None or cost < best[0]:
                    best = (cost, sx, (vx / vl, vy / vl), vl + dl)
    if best is None:
        return None
    _, sx, (dx, dy), run_length = best
    a = math.radians(rnd.uniform(-2, 2))
    d = (dx * math.cos(a) - dy * math.sin(a), dx * math.sin(a) + dy * math.cos(a))
    return sx, d, min(1.0, 0.25 + 0.3 * run_length)


def board(binary, seed, steps):
    scene = run(binary, seed, steps + [{"dump": "scene"}])[-1]["scene"]
    return {o["path"]: tuple(o["position"][:2]) for o in scene["objects"]
            if o["path"].startswith("Discs/") and o["active"]}


def aiming(binary, seed):
    """Plays the aiming bot: runs the match up to each of its turns and shoots from what it sees."""
    rnd = random.Random(seed)
    steps = start(False)
    played = 0.0
    missed = False
    while played < LIMIT:
        probe = list(steps)
        for _ in range(40):
            probe += [{"wait": 0.5}] + gets()
        # Only the probe's own samples: those of the steps so far come first.
        done = sum(1 for st in steps if st.get("get") == GETS[-1])
        ss = samples(run(binary, seed, probe))[done:]
        ready = None
        for i, s in enumerate(ss):
            if not s["_Play_Controls.once"]:
                ready = i
                break
            if (s["_Play_Controls.WhiteTurn"] and s["Striker.canHit"] and not s["_Play_Controls.isResettingStriker"]
                    and not s["_turn_Manager.IsStop"]):
                ready = i
                break
        # Keep the probe's half-second samples up to the moment found, so that the judge sees every shot.
        chunks = len(ss) if ready is None else ready + 1
        for _ in range(chunks):
            steps += [{"wait": 0.5}] + gets()
        played += 0.5 * chunks
        if ready is not None and not ss[ready]["_Play_Controls.once"]:
            break
        if ready is None:
            continue
        shot = None if missed else aimed_shot(rnd, board(binary, seed, steps))
        if shot is None:
            # Nothing to aim at, or the last aimed drag fired nothing (the spot lay on a disc): a drag
            # anywhere, as the random bot would.
            sx = rnd.uniform(-1.1, 1.1)
            a = rnd.uniform(0.3, 2.8)
            shot = (sx, (math.cos(a), math.sin(a)), rnd.uniform(0.3, 1.0))
        sx, d, pull = shot
        steps += drag_shot(sx, d, pull) + [{"wait": WAIT_S}] + gets()
        played += CYCLE
        after = samples(run(binary, seed, steps))[-1]
        missed = after["_Play_Controls.WhiteTurn"] and after["Striker.canHit"] and not after["_turn_Manager.IsStop"]
    return steps


def play(binary, seed, bot):
    try:
        steps = aiming(binary, seed) if bot == "aiming" else open_loop(seed, bot)
        # The result panel shows three seconds after the result; the balance is read after it.
        lines = run(binary, seed, steps + [{"wait": 3.5}, {"dump": "profile"}])
    except RuntimeError as e:
        return {"seed": seed, "problems": [str(e)]}
    profile = lines[-1].get("profile", {})
    return judge(seed, samples(lines), bot, profile)


def judge(seed, ss, bot, profile):
    problems = []
    declared = None
    white_shots = black_shots = 0
    stuck_run = ai_stuck_run = 0
    longest_block = 0
    prev = None
    points = bot == "points"
    for i, s in enumerate(ss):
        t = (i + 1) * CYCLE
        if prev is not None and prev["Striker.canHit"] and not s["Striker.canHit"]:
            if prev["_Play_Controls.WhiteTurn"]:
                white_shots += 1
            else:
                black_shots += 1
        resting = s["Striker.canHit"] and not s["_Play_Controls.isResettingStriker"] and s["_Play_Controls.once"]
        if bot in ("random", "points"):  # only these slide the striker every cycle
            stuck_run = stuck_run + 1 if resting and s["_Play_Controls.WhiteTurn"] and s["_Input_Controls.CannnotHit"] else 0
        if resting and s["_Play_Controls.BlackTurn"] and s["_AI_Controls.CannnotHit"]:
            ai_stuck_run += 1
        else:
            ai_stuck_run = 0
        longest_block = max(longest_block, stuck_run, ai_stuck_run)
        if max(stuck_run, ai_stuck_run) == STUCK_SAMPLES:
            problems.append(f"stuck guard at sample {i}")
        if declared is None and not s["_Play_Controls.once"]:
            declared = (i, s)
        elif declared is not None:
            first = declared[1]
            counts = ["_Play_Controls.NoOfWhiteDiscPocked", "_Play_Controls.NoOfBlackDiscPocked",
                      "_Play_Controls.TotalBallPockedCounter"]
            if (s["_Gameplay_UI.Winner"] != first["_Gameplay_UI.Winner"] or any(s[c] != first[c] for c in counts)
                    or not s["_Gameplay_UI.IsStopGame"] or s["Canvas/TurnPopup/Text.text"] != "Finished"
                    or s["_Play_Controls.once"]):
                problems.append(f"result undone at sample {i}")
                break
        prev = s
    winner = declared[1]["_Gameplay_UI.Winner"] if declared else None
    if declared is None:
        problems.append(f"no result within {LIMIT} s")
    else:
        won = winner == "White"
        expected = START_COINS + (0 if points else (PRIZE if won else 0) - FEE)
        if profile.get("Coins") != expected:
            problems.append(f"coins {profile.get('Coins')}, expected {expected}")
        if profile.get("TotalWins", 0) != (1 if won else 0):
            problems.append(f"TotalWins {profile.get('TotalWins')}")
    return {"seed": seed, "problems": problems, "winner": winner, "sample": declared[0] if declared else None,
            "white_shots": white_shots, "computer_shots": black_shots, "longest_block": longest_block}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("binary")
    ap.add_argument("--bot", choices=["random", "idle", "aiming", "points"], default="random")
    ap.add_argument("--matches", type=int, default=50)
    ap.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 4))
    ap.add_argument("--first-seed", type=int, default=1)
    a = ap.parse_args()
    seeds = range(a.first_seed, a.first_seed + a.matches)
    results = []
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for r in pool.map(lambda s: play(a.binary, s, a.bot), seeds):
            results.append(r)
            state = "ok" if not r["problems"] else "FAILED: " + "; ".join(r["problems"])
            print(f"{a.bot} seed {r['seed']:3}: winner {r.get('winner')}, bot shots {r.get('white_shots')}, "
                  f"computer shots {r.get('computer_shots')}, longest guard block {r.get('longest_block')}: "
                  f"{state}", flush=True)
    failed = [r for r in results if r["problems"]]
    done = [r for r in results if r.get("winner")]
    wins = sum(1 for r in done if r["winner"] == "White")
    print(f"{a.bot}: {len(results)} matches: {len(results) - len(failed)} passed, {len(failed)} failed; "
          f"bot won {wins}, computer won {len(done) - wins}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
