#!/usr/bin/env bash
# The share of one core that the idle windowed menu uses: the game runs in a window under
# Xvfb at 1334x750, and the processor time (utime+stime from /proc/<pid>/stat) from 8 s to
# 28 s after start is divided by the wall time between the two readings.
# Usage: tools/measure-idle.sh [PROGRAM]   (default build/app/stonedelver)
set -euo pipefail
prog=$(readlink -f "${1:-build/app/stonedelver}")
data=$(mktemp -d /tmp/stonedelver-idle-XXXXXX)
trap 'rm -rf "$data"' EXIT
xvfb-run -a -s "-screen 0 1334x750x24" "$prog" --size 1334x750 --data-dir "$data" >"$data/log.txt" 2>&1 &
sleep 8
pid=$(pgrep -n -f "^$prog --size 1334x750 --data-dir $data")
reading() { awk -v t="$(date +%s.%N)" '{print $14 + $15, t}' "/proc/$pid/stat"; }
read -r c0 t0 < <(reading)
sleep 20
read -r c1 t1 < <(reading)
awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$(getconf CLK_TCK)" \
  'BEGIN { printf "idle menu: %.1f %% of one core over %.1f s\n", 100 * (c1 - c0) / hz / (t1 - t0), t1 - t0 }'
kill "$pid"
wait 2>/dev/null || true
