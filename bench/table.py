#!/usr/bin/env python3
"""One table of every benchmark beside its floor, measured in the same run.

    bench/table.py BUILD_DIR [--min-time S] [--startup-runs N] [--filter REGEX] [--no-startup]

Runs every BUILD_DIR/bench/bench_* (Google Benchmark, JSON output) and tools/measure-startup.sh
(start-up and peak memory beside the bare SDL program sdl_floor), then prints

    | figure | game | floor | ratio |

Frame figures are the median over repetitions of each run's median single frame
(`median_us`); the floor is the bare-SDL frame (bench/Floor.h) or the bare sqlite3 write drawn
beside them (`floor_us`). Figures without a floor (headless frames, physics steps) show "—".
The first line names the machine's cores.
"""
import argparse
import json
import os
import re
import subprocess
import sys


def fmt_us(us):
    if us is None:
        return "—"
    if us >= 1000:
        return f"{us / 1000:.2f} ms"
    return f"{us:.1f} µs"


def run_bench(binary, min_time, flt):
    cmd = [binary, "--benchmark_format=json", f"--benchmark_min_time={min_time}"]
    if flt:
        cmd.append(f"--benchmark_filter={flt}")
    out = subprocess.run(cmd, capture_output=True, text=True)
    if out.returncode != 0:
        print(f"{os.path.basename(binary)} failed ({out.returncode}): {out.stderr.strip()[-400:]}",
              file=sys.stderr)
        return []
    if not out.stdout.strip():
        return []  # the filter left nothing of this binary
    try:
        data = json.loads(out.stdout)
    except json.JSONDecodeError as e:
        print(f"{binary}: unreadable output: {e}", file=sys.stderr)
        return []
    rows = {}
    to_us = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
    for b in data.get("benchmarks", []):
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        if b.get("error_occurred"):
            rows[b["run_name"]] = {"error": b.get("error_message", "error")}
            continue
        name = b["run_name"]
        game = b.get("median_us", b["real_time"] * to_us.get(b.get("time_unit", "ns"), 1e-3))
        row = {"game": game, "floor": b.get("floor_us"), "p95": b.get("p95_us"), "ore": b.get("ore"),
               "moving": b.get("moving")}
        rows[name] = row
    return list(rows.items())


def pretty(name):
    # BM_GamePlayFrameDrawn/300/1920/1080/iterations:300/repeats:3 -> GamePlayFrameDrawn 300 1920×1080
    parts = [p for p in name.split("/") if ":" not in p and p != "manual_time"]
    head = parts[0].removeprefix("BM_")
    args = parts[1:]
    if len(args) == 3 and args[1] != "0":
        return f"{head} ore {args[0]}, {args[1]}×{args[2]}"
    if len(args) == 3:
        return f"{head} ore {args[0]}"
    return " ".join([head] + args)


STARTUP = re.compile(r"^(?P<label>.+?)\s+median\s+(?P<ms>[\d.]+) ms .*peak RSS (?P<mb>[\d.]+) MB")
PLAY = re.compile(r"^(?P<label>.+?): peak RSS (?P<mb>[\d.]+) MB")


def run_startup(root, build, runs):
    env = dict(os.environ, STONEDELVER=os.path.join(build, "app", "stonedelver"),
               SDL_FLOOR=os.path.join(build, "bench", "sdl_floor"))
    out = subprocess.run([os.path.join(root, "tools", "measure-startup.sh"), str(runs)], capture_output=True,
                         text=True, env=env)
    if out.returncode != 0:
        print(f"measure-startup failed: {out.stderr.strip()[-600:]}", file=sys.stderr)
    times, peaks, plays = {}, {}, {}
    for line in out.stdout.splitlines():
        if m := STARTUP.match(line):
            times[m["label"]] = float(m["ms"])
            peaks[m["label"]] = float(m["mb"])
        elif m := PLAY.match(line):
            plays[m["label"]] = float(m["mb"])
    rows = []
    for label, ms in times.items():
        if "floor" in label:
            continue
        kind = "window" if label.startswith("window") else "headless"
        floor = times.get(f"{kind} floor: first frame")
        rows.append((f"start → {label.split(' ', 1)[1]} ({kind})", f"{ms:.1f} ms",
                     f"{floor:.1f} ms" if floor else "—", f"{ms / floor:.1f} ×" if floor else "—"))
    for label, mb in list(peaks.items()) + list(plays.items()):
        if "floor" in label or not ("menu, logo skipped" in label or "play" in label):
            continue
        kind = "window" if label.startswith("window") else "headless"
        floor = peaks.get(f"{kind} floor: first frame")
        rows.append((f"peak memory, {label}", f"{mb:.1f} MB", f"{floor:.1f} MB" if floor else "—",
                     f"{mb / floor:.1f} ×" if floor else "—"))
    return rows


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--min-time", default="0.2")
    ap.add_argument("--startup-runs", type=int, default=5)
    ap.add_argument("--filter", default="")
    ap.add_argument("--no-startup", action="store_true")
    a = ap.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.abspath(a.build)
    benches = sorted(f for f in os.listdir(os.path.join(build, "bench")) if f.startswith("bench_"))
    print(f"{os.cpu_count()} cores; medians")
    print()
    print("| figure | game | floor | ratio |")
    print("|---|---|---|---|")
    for b in benches:
        for name, row in run_bench(os.path.join(build, "bench", b), a.min_time, a.filter):
            if "error" in row:
                print(f"| {pretty(name)} | {row['error']} | — | — |")
                continue
            game, floor = row["game"], row["floor"]
            extra = []
            if row["p95"] is not None:
                extra.append(f"p95 {fmt_us(row['p95'])}")
            if row["moving"] is not None and row["ore"]:
                extra.append(f"{row['moving']:.0f} of {row['ore']:.0f} moving")
            note = f" ({', '.join(extra)})" if extra else ""
            ratio = f"{game / floor:.2f} ×" if floor else "—"
            print(f"| {pretty(name)} | {fmt_us(game)}{note} | {fmt_us(floor)} | {ratio} |", flush=True)
    if not a.no_startup:
        for row in run_startup(root, build, a.startup_runs):
            print("| " + " | ".join(row) + " |", flush=True)


if __name__ == "__main__":
    main()
