#!/usr/bin/env python3
"""Whole-game figures of the headless binary, each printed with its goal and whether it is met.

Every game is played by a script of its own: carrom's golden full match against the computer, a soccer
match against the computer and a whole course round of two players (bench/course_round.json, six holes).

- Match throughput: simulated seconds per wall second of the game's script up to the match's end (for
  soccer and the course the step that reads it; carrom's script ends there), measured as that run minus a
  run that only opens the match (the same steps up to the first wait after the first load, and one frame). The script's dumps are left out of these runs: they print the whole scene for the tests, which
  is no part of play (two scene dumps cost a soccer run about as long as half its match).
- Resident memory at the end of the match: a process goes through the splash, the main menu and the game's
  whole match; at the match's end (its last wait done, the match scene still open) the script prints a
  marker and then short lines, more than the output pipe holds, so the process stands still in its write
  while its VmRSS is read from /proc/<pid>/status (the script's own dumps are left out here too: their
  text would be counted). The peak of the whole process is printed beside it.
- Carrom also: a fresh process to the first match frame, on this machine's picture cache, on an empty one
  (a first start, on the pictures the build baked) and with nothing shipped (every picture drawn), and the
  peak of the session on an empty cache.

Runs are interleaved in a random order and each figure is the median of its runs.
Usage: match_figures.py BINARY SOURCE_DIR [RUNS]
"""
import fcntl
import json
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

FRAME = 1.0 / 60
SPEED_GOAL = 2000
MEMORY_GOAL_MB = 40
MARKER = "BenchMemorySample"
# Each game: its script (relative to the source tree) and the step before which its match has ended
# (None: the script's end), where the memory is read.
GAMES = [
    ("carrom", "tests/carrom/scenarios/full_match_against_computer.json", None),
    ("soccer", "tests/soccer/scenarios/match_vs_computer.json", {"get": "GameController.gameIsFinished"}),
    ("course", "bench/course_round.json", {"get": "_Game_Manager.courseFinished"}),
]
# The splash waits 3 s and opens the main menu once the first play is behind.
# A field every match scene has, read again and again after the marker until the output pipe is full.
FILLER = {"get": "Main Camera.fieldOfView"}
PRELUDE = [{"network": True}, {"set_profile": {"FisrtPlay": 1}}, {"wait": 4}]


def frames_of(steps):
    """Simulated frames the steps run (waits, frames and drags), nested steps included."""
    n = 0
    for s in steps:
        if "wait" in s:
            n += round(float(s["wait"]) / FRAME)
        elif "frames" in s:
            n += int(s["frames"])
        elif "drag" in s:
            n += round(float(s["drag"].get("seconds", 0)) / FRAME)
        for v in s.values():
            if isinstance(v, list) and v and isinstance(v[0], dict):
                n += frames_of(v)
    return n


def opening_of(steps):
    """The steps that only open the match: up to the first wait after the first load, then one frame."""
    load_at = next(i for i, s in enumerate(steps) if "load" in s)
    first_wait = next(i for i in range(load_at + 1, len(steps))
                      if any(k in steps[i] for k in ("wait", "frames", "drag")))
    return steps[:first_wait] + [{"frames": 1}]


def environment(cache=None, shipped=True):
    env = dict(os.environ)
    env.pop("FLICKBOARD_PICTURES", None)
    env["SDL_AUDIODRIVER"] = "dummy"
    if cache:
        env["XDG_CACHE_HOME"] = cache
    if not shipped:
        env["FLICKBOARD_PICTURES"] = ""
    return env


def command(binary, script_path):
    return [binary, "--headless", "--profile", ":memory:", "--seed", "2", "--log-level", "off", "--script",
            script_path]


def check(script_path, status):
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"match_figures: {script_path} failed with status {code}")


def run(binary, script_path, cache=None, shipped=True):
    """Wall seconds and peak resident kilobytes of one fresh headless process; `cache` is its picture cache
    folder (XDG_CACHE_HOME) and `shipped` whether it reads the baked pictures."""
    t0 = time.perf_counter()
    p = subprocess.Popen(command(binary, script_path), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                         env=environment(cache, shipped))
    _, status, usage = os.wait4(p.pid, 0)
    wall = time.perf_counter() - t0
    check(script_path, status)
    return wall, usage.ru_maxrss


def status_kb(pid, field):
    """A kilobyte figure of /proc/<pid>/status: "VmRSS" (resident now) or "VmHWM" (its peak so far)."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def blocked_in_write(pid):
    try:
        with open(f"/proc/{pid}/wchan") as f:
            return "pipe" in f.read()
    except OSError:
        return False


def sampled_run(binary, script_path):
    """Resident kilobytes at the marker, read while the process waits on its full output pipe, and the
    peak resident kilobytes of the whole process."""
    p = subprocess.Popen(command(binary, script_path), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         env=environment())
    fd = p.stdout.fileno()
    fcntl.fcntl(fd, fcntl.F_SETPIPE_SZ, 4096)
    seen = b""
    while MARKER.encode() not in seen:
        chunk = os.read(fd, 4096)
        if not chunk:
            sys.exit(f"match_figures: {script_path} ended before its memory marker")
        seen = seen[-len(MARKER):] + chunk
    # What follows the marker is more than the pipe and the process's own buffers hold: it stops in a
    # write, the match still open.
    for _ in range(1000):
        if blocked_in_write(p.pid):
            break
        time.sleep(0.002)
    else:
        p.kill()
        sys.exit(f"match_figures: {script_path} did not stop in its write after the memory marker")
    held, peak = status_kb(p.pid, "VmRSS"), status_kb(p.pid, "VmHWM")
    while os.read(fd, 65536):
        pass
    _, status, usage = os.wait4(p.pid, 0)
    check(script_path, status)
    return held, max(peak, usage.ru_maxrss)


def line(what, value, unit, goal_text, met):
    print(f"{what:<56} {value:>10.1f} {unit:<14} goal {goal_text:<10} {'MET' if met else 'NOT MET'}")


def write(tmp, name, steps):
    path = os.path.join(tmp, name + ".json")
    with open(path, "w") as f:
        json.dump(steps, f)
    return path


def main():
    binary, source = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    with tempfile.TemporaryDirectory() as tmp:
        scripts, played, sessions = {}, {}, {}
        for game, rel, end in GAMES:
            steps = json.load(open(os.path.join(source, rel)))
            opening = opening_of(steps)
            # The match, from its opening to its end: what a script does after (a result screen's ad, the
            # way back to a menu) is no part of the match's speed.
            match = steps if end is None else steps[:steps.index(end) + 1]
            played[game] = (frames_of(match) - frames_of(opening)) * FRAME
            scripts[(game, "full")] = write(tmp, game + "-full", [s for s in match if "dump" not in s])
            scripts[(game, "open")] = write(tmp, game + "-open", opening)
            # Small lines fill the pipe: a scene dump would build megabytes of text first and be counted.
            sample = [{"set_profile": {MARKER: 1}}, {"dump": "profile"}] + [FILLER] * 3000
            played_steps = [s for s in steps if "dump" not in s]
            stop = len(played_steps) if end is None else played_steps.index(end)
            sessions[game] = write(tmp, game + "-session",
                                   PRELUDE + played_steps[:stop] + sample + played_steps[stop:])
        first = write(tmp, "first", [{"network": True}, {"load": 2}, {"frames": 1}])
        run(binary, first)  # warm the file cache
        times = {k: [] for k in scripts}
        times["first"] = []
        order = list(times)
        for _ in range(runs):
            random.shuffle(order)
            for k in order:
                times[k].append(run(binary, first if k == "first" else scripts[k])[0])
        held, peaks = {g: [] for g in sessions}, {g: [] for g in sessions}
        for _ in range(3):
            for game, path in sessions.items():
                h, peak = sampled_run(binary, path)
                held[game].append(h)
                peaks[game].append(peak)
        cold_peaks, first_starts, unshipped = [], [], []
        for i in range(3):
            cold_peaks.append(run(binary, sessions["carrom"], cache=os.path.join(tmp, f"empty-cache-{i}"))[1])
        for i in range(runs):
            first_starts.append(run(binary, first, cache=os.path.join(tmp, f"first-start-{i}"))[0])
            unshipped.append(run(binary, first, cache=os.path.join(tmp, f"unshipped-{i}"), shipped=False)[0])

    for game, _, _ in GAMES:
        full_s = statistics.median(times[(game, "full")])
        open_s = statistics.median(times[(game, "open")])
        match_s = max(full_s - open_s, 1e-6)
        speed = played[game] / match_s
        print(f"{game}: {played[game]:.1f} s of play; whole run {full_s * 1000:.0f} ms, opening only "
              f"{open_s * 1000:.0f} ms, the match's frames {match_s * 1000:.0f} ms (medians of {runs})")
        line(f"{game}: headless match, simulated s per wall s", speed, "x real time", f">= {SPEED_GOAL}",
             speed >= SPEED_GOAL)
    for game, _, _ in GAMES:
        held_mb = statistics.median(held[game]) / 1024
        peak_mb = statistics.median(peaks[game]) / 1024
        line(f"{game}: RSS at the match's end (splash, menu, match)", held_mb, "MB", f"< {MEMORY_GOAL_MB}",
             held_mb < MEMORY_GOAL_MB)
        line(f"{game}: peak RSS of the same process", peak_mb, "MB", f"({MEMORY_GOAL_MB})", peak_mb < MEMORY_GOAL_MB)
    cold_peak_mb = statistics.median(cold_peaks) / 1024
    line("carrom: peak RSS, first start (empty picture cache)", cold_peak_mb, "MB", f"({MEMORY_GOAL_MB})",
         cold_peak_mb < MEMORY_GOAL_MB)
    first_ms = statistics.median(times["first"]) * 1000
    line("carrom: fresh process to first match frame", first_ms, "ms", "< 100", first_ms < 100)
    first_start_ms = statistics.median(first_starts) * 1000
    line("the same, first start (empty picture cache)", first_start_ms, "ms", "< 100", first_start_ms < 100)
    unshipped_ms = statistics.median(unshipped) * 1000
    line("the same, first start with nothing shipped", unshipped_ms, "ms", "(< 100)", unshipped_ms < 100)


if __name__ == "__main__":
    main()
