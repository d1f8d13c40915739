#!/usr/bin/env python3
"""Whole-game figures of the headless binary, each printed with its goal and whether it is met.

- Match throughput: simulated seconds per wall second for the golden full match against the computer,
  measured as the whole run minus a run that only opens the match (the same steps up to the load).
- Fresh process to the first match frame: a process that opens the match and runs one frame.
- Peak resident memory of a process that goes through the splash, the main menu and one whole match, with
  the picture cache as this machine has it and with an empty one (a first start).
A first start reads the pictures the build baked (the build tree's pictures/); "nothing shipped" runs it
with none, so that every picture is drawn.

Runs are interleaved in a random order and each figure is the median of its runs. Usage: match_figures.py BINARY SOURCE_DIR [RUNS]
"""
import json
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

FRAME = 1.0 / 60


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


def run(binary, script_path, sample=False, cache=None, shipped=True):
    """Wall seconds, peak resident kilobytes and (with `sample`) the last resident kilobytes seen before the
    process ended, of one fresh headless process; `cache` is its picture cache folder (XDG_CACHE_HOME) and
    `shipped` whether it reads the baked pictures."""
    page_kb = os.sysconf("SC_PAGE_SIZE") // 1024
    env = dict(os.environ)
    env.pop("FLICKBOARD_PICTURES", None)
    if cache:
        env["XDG_CACHE_HOME"] = cache
    if not shipped:
        env["FLICKBOARD_PICTURES"] = ""
    t0 = time.perf_counter()
    p = subprocess.Popen([binary, "--headless", "--profile", ":memory:", "--seed", "2", "--log-level", "off",
                          "--script", script_path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    last = 0
    while sample:
        pid, status, usage = os.wait4(p.pid, os.WNOHANG)
        if pid:
            break
        try:
            with open(f"/proc/{p.pid}/statm") as f:
                last = int(f.read().split()[1]) * page_kb or last
        except (OSError, IndexError, ValueError):
            pass
        time.sleep(0.002)
    else:
        _, status, usage = os.wait4(p.pid, 0)
    wall = time.perf_counter() - t0
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"match_figures: {script_path} failed with status {os.waitstatus_to_exitcode(status)}")
    return wall, usage.ru_maxrss, last


def line(what, value, unit, goal_text, met):
    print(f"{what:<52} {value:>10.1f} {unit:<14} goal {goal_text:<14} {'MET' if met else 'NOT MET'}")


def main():
    binary, source = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    full = json.load(open(os.path.join(source, "tests/carrom/scenarios/full_match_against_computer.json")))
    load_at = next(i for i, s in enumerate(full) if "load" in s)
    opening = full[: load_at + 1] + [{"frames": 1}]
    first_frame = [{"network": True}, {"load": 2}, {"frames": 1}]
    # The splash waits 3 s and opens the menu once the first play is behind; then the whole match.
    session = [{"network": True}, {"set_profile": {"FisrtPlay": 1}}, {"wait": 4}] + full
    played = (frames_of(full) - frames_of(opening)) * FRAME

    with tempfile.TemporaryDirectory() as tmp:
        paths = {}
        for name, steps in (("full", full), ("open", opening), ("first", first_frame), ("session", session)):
            paths[name] = os.path.join(tmp, name + ".json")
            with open(paths[name], "w") as f:
                json.dump(steps, f)
        times = {k: [] for k in paths}
        peaks, lasts, cold_peaks, first_starts, unshipped = [], [], [], [], []
        run(binary, paths["first"])  # warm the file cache
        order = ["full", "open", "first"]
        for _ in range(runs):
            random.shuffle(order)
            for k in order:
                times[k].append(run(binary, paths[k])[0])
        for _ in range(3):
            _, peak, last = run(binary, paths["session"], sample=True)
            peaks.append(peak)
            lasts.append(last)
        for i in range(3):
            _, peak, _ = run(binary, paths["session"], cache=os.path.join(tmp, f"empty-cache-{i}"))
            cold_peaks.append(peak)
        for i in range(runs):
            first_starts.append(run(binary, paths["first"], cache=os.path.join(tmp, f"first-start-{i}"))[0])
            unshipped.append(
                run(binary, paths["first"], cache=os.path.join(tmp, f"unshipped-{i}"), shipped=False)[0])

    full_s, open_s = statistics.median(times["full"]), statistics.median(times["open"])
    match_s = max(full_s - open_s, 1e-6)
    speed = played / match_s
    first_ms = statistics.median(times["first"]) * 1000
    peak_mb = statistics.median(peaks) / 1024
    last_mb = statistics.median(lasts) / 1024
    cold_peak_mb = statistics.median(cold_peaks) / 1024
    print(f"full match script: {played:.1f} s of play; whole run {full_s * 1000:.0f} ms, "
          f"opening only {open_s * 1000:.0f} ms, the match's frames {match_s * 1000:.0f} ms "
          f"(medians of {runs})")
    line("headless match, simulated s per wall s", speed, "x real time", ">= 1000", speed >= 1000)
    line("fresh process to first match frame", first_ms, "ms", "< 100", first_ms < 100)
    first_start_ms = statistics.median(first_starts) * 1000
    line("the same, first start (empty picture cache)", first_start_ms, "ms", "< 100", first_start_ms < 100)
    unshipped_ms = statistics.median(unshipped) * 1000
    line("the same, first start with nothing shipped", unshipped_ms, "ms", "(< 100)", unshipped_ms < 100)
    line("RSS after splash + menu + one match (last seen)", last_mb, "MB", "< 40", last_mb < 40)
    line("peak RSS over splash + menu + one match", peak_mb, "MB", "(< 40)", peak_mb < 40)
    line("the same, first start (empty picture cache)", cold_peak_mb, "MB", "(< 40)", cold_peak_mb < 40)


if __name__ == "__main__":
    main()
