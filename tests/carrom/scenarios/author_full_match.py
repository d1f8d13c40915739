#!/usr/bin/env python3
"""Writes full_match_against_computer.json: a whole match against the computer played through the real
game binary, which the scenario test replays.

The player's shots are real drags (the placement slider in screen space, then a pull on the striker in
world space). Each shot is found by trying candidates against the binary: straight pots by the
ghost-disc method first, then direct hits with offsets (cuts, cushion runs). The player passes the
turn with soft shots until the computer has sunk two discs of its own, then sinks the rest. The run is
deterministic for one build of the game and one seed, so the script has to be written anew when the
board's physics or the computer's timing change:

    tests/carrom/scenarios/author_full_match.py BUILD/src/flickboard
"""
import json
import math
import os
import random
import subprocess
import sys

SEED = 2  # white breaks
BASE_Y = -1.26
STRIKER_R, DISC_R = 0.1, 0.075
POCKETS = [(-1.72, -1.72), (1.72, -1.72), (-1.72, 1.72), (1.72, 1.72)]
# The white slider's track in screen pixels: value v sits at x = 152 + 776 v.
SLIDER_X0, SLIDER_W, SLIDER_Y = 152, 776, 395
GETS = ["_Play_Controls.WhiteTurn", "_Play_Controls.NoOfWhiteDiscPocked", "_Play_Controls.NoOfBlackDiscPocked",
        "Striker.canHit", "_Play_Controls.isResettingStriker", "_turn_Manager.IsStop", "_Play_Controls.IsFaul",
        "_Play_Controls.once"]
COUNTS = GETS[:3]


def run(binary, steps):
    p = subprocess.run([binary, "--headless", "--profile", ":memory:", "--seed", str(SEED), "--script", "-"],
                       input=json.dumps(steps), capture_output=True, text=True,
                       env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    if p.returncode != 0:
        raise RuntimeError(p.stderr)
    return [json.loads(line) for line in p.stdout.splitlines() if line.strip()]


def states(lines):
    out, cur = [], {}
    for line in lines:
        if "get" in line:
            cur[line["get"].split(".")[-1]] = line["value"]
            if line["get"] == GETS[-1]:
                out.append(cur)
                cur = {}
    return out


def settled(binary, prefix, seconds, white=None, dt=0.25):
    """The first moment (a multiple of dt, at least 0.3 s on) when the next shot can be played, or the
    match is over; None when it does not come within `seconds`."""
    steps = list(prefix)
    for _ in range(int(seconds / dt)):
        steps.append({"wait": dt})
        steps += [{"get": g} for g in GETS]
    for i, s in enumerate(states(run(binary, steps))):
        t = round((i + 1) * dt, 2)
        if not s["once"]:
            return t, s
        ready = s["canHit"] and not s["isResettingStriker"] and not s["IsStop"]
        if t >= 0.3 and ready and (white is None or s["WhiteTurn"] == white):
            return t, s
    return None, None


def discs(binary, prefix):
    scene = run(binary, prefix + [{"dump": "scene"}])[-1]["scene"]
    return {o["path"]: tuple(o["position"][:2]) for o in scene["objects"]
            if o["path"].startswith("Discs/") and o["active"]}


def seg_dist(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = dx * dx + dy * dy
    t = 0 if length == 0 else max(0, min(1, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)


def shot(sx, direction, power):
    """Slide to x = sx, then pull back from the striker against `direction` by power / 29 units."""
    x = SLIDER_X0 + SLIDER_W * (sx / 2.3 + 0.5)
    pull = power / 29
    end = [sx - direction[0] * pull, BASE_Y - direction[1] * pull]
    return [{"drag": {"from": [540, SLIDER_Y], "to": [round(x, 1), SLIDER_Y], "seconds": 0.2, "space": "screen"}},
            {"drag": {"from": [round(sx, 4), BASE_Y], "to": [round(end[0], 4), round(end[1], 4)],
                      "seconds": 0.4}}]


def straight_pots(ds):
    out = []
    for name, d in ds.items():
        if "White" not in name:
            continue
        others = [p for n, p in ds.items() if n != name]
        for pk in POCKETS:
            ux, uy = pk[0] - d[0], pk[1] - d[1]
            dl = math.hypot(ux, uy)
            ux, uy = ux / dl, uy / dl
            ghost = (d[0] - ux * (STRIKER_R + DISC_R), d[1] - uy * (STRIKER_R + DISC_R))
            if any(seg_dist(p, d, pk) < 2 * DISC_R + 0.01 for p in others):
                continue
            for i in range(47):
                sx = -1.15 + 2.3 * i / 46
                vx, vy = ghost[0] - sx, ghost[1] - BASE_Y
                vl = math.hypot(vx, vy)
                if vl < 0.25:
                    continue
                cos = (vx * ux + vy * uy) / vl
                if cos < math.cos(math.radians(62)):
                    continue
                if any(seg_dist(p, (sx, BASE_Y), ghost) < STRIKER_R + DISC_R + 0.01 for p in others):
                    continue
                for power in (10, 15, 21):
                    out.append((1 - cos + 0.05 * (vl + dl), sx, (vx / vl, vy / vl), power))
    out.sort()
    return [(sx, d, p) for _, sx, d, p in out[:60]]


def direct_hits(ds):
    rnd = random.Random(7)
    out = []
    for name, d in ds.items():
        if "White" not in name:
            continue
        for i in range(13):
            sx = -1.15 + 2.3 * i / 12
            vx, vy = d[0] - sx, d[1] - BASE_Y
            vl = math.hypot(vx, vy)
            for off in (-0.16, -0.12, -0.08, -0.04, 0, 0.04, 0.08, 0.12, 0.16):
                tx, ty = d[0] - vy / vl * off, d[1] + vx / vl * off
                tl = math.hypot(tx - sx, ty - BASE_Y)
                for power in (9, 14, 20, 27):
                    out.append((sx, ((tx - sx) / tl, (ty - BASE_Y) / tl), power))
    rnd.shuffle(out)
    return out[:220]


def pot(binary, prefix, before):
    ds = discs(binary, prefix)
    for sx, d, power in straight_pots(ds) + direct_hits(ds):
        steps = prefix + shot(sx, d, power)
        t, s = settled(binary, steps, 16)
        if s and (not s["once"] or (s["WhiteTurn"] and not s["IsFaul"] and
                                     s["NoOfWhiteDiscPocked"] > before["NoOfWhiteDiscPocked"])):
            print(f"  pot from x {sx:.2f} power {power}: {s['NoOfWhiteDiscPocked']} white off", file=sys.stderr)
            return steps + [{"wait": t}], s
    return None, None


def pass_turn(binary, prefix):
    for sx, d, power in ((0, (-1, 0), 8), (0, (1, 0), 8), (0.5, (-1, 0), 9), (-0.5, (1, 0), 9)):
        steps = prefix + shot(sx, d, power)
        t, s = settled(binary, steps, 20, white=False)
        if s and not s["WhiteTurn"]:
            print("  pass", file=sys.stderr)
            return steps + [{"wait": t}], s
    raise RuntimeError("no soft shot hands the turn over")


def main():
    binary = sys.argv[1]
    steps = [{"network": True},
             {"set_profile": {"Coins": 500, "Prize_ModeSelected": 300, "MatchStake": 300,
                              "OnlinePlayer1Name": "Guest_0417",
                              "OnlinePlayer2Name": "Meera"}},
             {"load": 2}, {"frames": 70}]
    steps += shot(0, (0, 1), 29)  # the break
    t, s = settled(binary, steps, 20)
    steps.append({"wait": t})
    passes = 0
    while s["once"]:
        if not s["WhiteTurn"]:
            t, s = settled(binary, steps, 90, white=True)
            if s is None:
                raise RuntimeError("the computer never gave the turn back")
            steps.append({"wait": t})
            print(f"  the computer played: {s['NoOfBlackDiscPocked']} black off", file=sys.stderr)
        elif s["NoOfBlackDiscPocked"] < 2 and passes < 12:
            steps, s = pass_turn(binary, steps)
            passes += 1
        else:
            found, s2 = pot(binary, steps, s)
            if found:
                steps, s = found, s2
            else:
                steps, s = pass_turn(binary, steps)
                passes += 1
    # Record the counts after every wait (a get runs no frame, so the run stays the same).
    out = []
    for step in steps:
        out.append(step)
        if "wait" in step:
            out += [{"get": g} for g in COUNTS]
    out += [{"get": "_Gameplay_UI.IsStopGame"}, {"get": "Canvas/TurnPopup/Text.text"}, {"wait": 3.2},
            {"get": "_Gameplay_UI.Winner"}, {"get": "Canvas/ResultPanel/Prize.text"},
            {"get": "Canvas/ResultPanel/MyCard/Name.text"}, {"get": "Canvas/ResultPanel/OtherCard/Name.text"},
            {"dump": "profile"}, {"click": "Canvas/ResultPanel/DoubleReward"},
            {"get": "Canvas/ResultPanel/Prize.text"}, {"dump": "profile"}, {"dump": "scene"}]
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "full_match_against_computer.json")
    with open(path, "w") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(s) for s in out) + "\n]\n")
    print(f"wrote {path}", file=sys.stderr)


if __name__ == "__main__":
    main()
