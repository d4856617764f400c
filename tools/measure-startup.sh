#!/usr/bin/env bash
# Start-up time and peak memory of the program:
#   tools/measure-startup.sh [RUNS]          (default 11 runs per figure)
# 1. process start to the end of a frame (the time includes the process's exit, so it is an
#    upper bound), headless and in a window under Xvfb, on a second start (the consent given
#    by a first run): the median and the range of RUNS runs, wall time in ms, and the peak RSS:
#    - the boot scene's first frame, the logo (`--frames 1`);
#    - the first menu frame with the boot scene in front and the logo skipped (its time set
#      to 0 by a driver script, which then runs until the menu is up and one frame more);
#    - the same with the logo's own time (2 s of game time: headless frames take none of it);
#    - the first menu frame of the game scene started directly (`--scene Game --frames 1`).
# 2. peak RSS in play, headless and in a window: a driver script taps play, keeps 300 pieces of ore alive
#    for about 35 s of game time (the cave's OnFall called whenever fewer are alive) and
#    checks the count.
# 3. the floor beside them, in the same run: the bare SDL program (bench/sdl_floor: start, one
#    frame of clear + 50 textured quads + present, exit), headless and in a window.
# The program is build/app/stonedelver, or $STONEDELVER; the floor build/bench/sdl_floor, or
# $SDL_FLOOR (its figures are skipped when it is missing). Needs /usr/bin/time (package time)
# and, for the window figures, xvfb-run (package xvfb); without xvfb-run those are skipped.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
bin=${STONEDELVER:-$root/build/app/stonedelver}
case $bin in /*) ;; *) bin=$(pwd)/$bin ;; esac
runs=${1:-11}
floor=${SDL_FLOOR:-$(dirname "$(dirname "$bin")")/bench/sdl_floor}
case $floor in /*) ;; *) floor=$(pwd)/$floor ;; esac

if [[ ! -x $bin ]]; then
    echo "measure-startup: no program at $bin (build it, or set STONEDELVER)" >&2
    exit 2
fi
if [[ ! -x /usr/bin/time ]]; then
    echo "measure-startup: /usr/bin/time is missing (scripts/install-deps installs it)" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One timed run of the program: prints "WALL_MS PEAK_KB"; stops the script when it fails
# (exit code 1, failed expects, is let through when $allow_failed_expects is 1).
allow_failed_expects=0
timed_run() {
    local start end status=0
    start=$EPOCHREALTIME
    /usr/bin/time -f "%M" -o "$work/time.out" "$@" >"$work/run.out" 2>"$work/run.err" || status=$?
    if ((status != 0)) && ! ((status == 1 && allow_failed_expects == 1)); then
        echo "measure-startup: the run failed: $*" >&2
        tail -n 20 "$work/run.err" >&2
        exit 1
    fi
    end=$EPOCHREALTIME
    awk -v s="$start" -v e="$end" -v kb="$(tail -n 1 "$work/time.out")" \
        'BEGIN { printf "%.1f %d\n", (e - s) * 1000, kb }'
}

# RUNS runs of a command line: prints "label: median M ms (min … max), peak RSS K MB".
startup_figure() {
    local label=$1
    shift
    local i
    : >"$work/samples"
    for ((i = 0; i < runs; ++i)); do timed_run "$@" >>"$work/samples"; done
    sort -n -k1,1 "$work/samples" | awk -v label="$label" '
        { ms[NR] = $1; if ($2 > kb) kb = $2 }
        END {
            med = NR % 2 ? ms[(NR + 1) / 2] : (ms[NR / 2] + ms[NR / 2 + 1]) / 2
            printf "%-44s median %6.1f ms (%.1f … %.1f, %d runs), peak RSS %.1f MB\n",
                   label, med, ms[1], ms[NR], NR, kb / 1024
        }'
}

# The same data directory for every run: a usual start, not the first one. The first run
# goes through the boot scene and accepts the consent dialog, as a player would.
data=$work/data
mkdir -p "$data"
common=(--seed 1 --data-dir "$data")
first=$work/first.script
{
    echo "until GameManager.gameObject.activeInHierarchy == true 15"
    echo "call PrivacyUI OnOKBtnClick"
    echo "expect-pref showPrivacy == 1"
    echo "quit"
} >"$first"
if ! env -u DISPLAY "$bin" --headless --script "$first" "${common[@]}" >"$work/first.out" 2>&1; then
    echo "measure-startup: the first start did not reach the menu with the consent given:" >&2
    tail -n 20 "$work/first.out" >&2
    exit 1
fi
# The boot scene until the first menu frame: with the logo's time set to $1 seconds, or as
# the scene has it when $1 is empty.
menu_script() {
    local file=$work/menu$1.script
    {
        [[ -n $1 ]] && echo "set LogoPanel.logoDurTime $1"
        echo "until /Canvas/MainPanel/Root.activeInHierarchy == true 15"
        echo "frames 1"
        echo "quit"
    } >"$file"
    echo "$file"
}
skipped=$(menu_script 0)
as_set=$(menu_script "")

# All the start-up figures of one kind of run ("" headless, "window" under Xvfb).
startup_figures() {
    local how=$1 run=()
    if [[ $how == window ]]; then run=("$bin"); else run=(env -u DISPLAY "$bin" --headless); fi
    if [[ -x $floor ]]; then
        if [[ $how == window ]]; then
            startup_figure "$how floor: first frame" "$floor"
        else
            startup_figure "headless floor: first frame" env -u DISPLAY "$floor" --headless
        fi
    fi
    startup_figure "$how boot: first logo frame" "${run[@]}" --frames 1 "${common[@]}"
    startup_figure "$how boot: first menu, logo skipped" "${run[@]}" --script "$skipped" "${common[@]}"
    startup_figure "$how boot: first menu, logo as set" "${run[@]}" --script "$as_set" "${common[@]}"
    startup_figure "$how game scene: first menu frame" "${run[@]}" --scene Game --frames 1 "${common[@]}"
}

# Peak memory in play: a ramp of one fall (3 pieces) every other frame for 200 frames, then a
# fall whenever fewer than 300 are alive, for about 30 s of game time; ages stay spread (a
# piece lives 7-9 s). The knight stands at the cave's face, his body out of the physics world,
# so that nothing is collected.
script=$work/play.script
{
    echo "until GameManager.gameObject.activeInHierarchy == true 15"
    echo "frames 2"
    echo "tap /Canvas/MainPanel/Root/PlayBtn"
    echo "frames 2"
    echo "expect /GamePlay.activeSelf == true"
    echo "set /GamePlay/Player:Rigidbody2D.simulated false"
    echo "set /GamePlay/Player.transform.position [13.8, 0.02, 0]"
    echo "call /GamePlay/Cave:MineCave SetMaxLayer"
    for ((i = 0; i < 100; ++i)); do
        echo "call /GamePlay/Cave:MineCave OnFall"
        echo "frames 2"
    done
    for ((i = 0; i < 350; ++i)); do
        echo "until /GamePlay/Cave/FirePos.transform.childCount < 300 10"
        echo "call /GamePlay/Cave:MineCave OnFall"
        echo "frames 1"
    done
    echo "expect /GamePlay/Cave/FirePos.transform.childCount >= 290"
    echo "expect GameManager.playerData.coin == 0"
    echo "get /GamePlay/Cave/FirePos.transform.childCount"
    echo "quit"
} >"$script"
# The play run headless or in the window (the knight's body out of the world in both).
play_figure() {
    local how=$1 run=()
    if [[ $how == window ]]; then run=("$bin"); else run=(env -u DISPLAY "$bin" --headless); fi
    allow_failed_expects=1
    local play alive
    play=$(timed_run "${run[@]}" --scene Game --script "$script" "${common[@]}")
    allow_failed_expects=0
    alive=$(grep -o '"value":[0-9]*' "$work/run.out" | tail -n 1 | cut -d: -f2)
    echo "$play" | awk -v how="$how" -v alive="$alive" '{ printf "%s play: peak RSS %.1f MB (%s pieces alive at the end; %.0f ms wall)\n", how, $2 / 1024, alive, $1 }'
    if grep -q '"ok":false' "$work/run.out"; then
        echo "measure-startup: the ore count fell short during the $how play run:" >&2
        grep '"ok":false' "$work/run.out" >&2
        exit 1
    fi
}

# Inside xvfb-run (the script calls itself): the window figures only.
if [[ ${MEASURE_STARTUP_IN_XVFB:-} == 1 ]]; then
    startup_figures window
    play_figure window
    exit 0
fi

echo "start to a frame, second start (exit included):"
startup_figures headless
if command -v xvfb-run >/dev/null; then
    # One X server for all the window runs; the window is the program's default 1334 × 750.
    MEASURE_STARTUP_IN_XVFB=1 STONEDELVER=$bin SDL_FLOOR=$floor xvfb-run -a -s "-screen 0 1334x750x24" "$0" "$runs"
else
    echo "window (Xvfb): skipped, xvfb-run is not installed"
fi

echo
echo "peak RSS in play (about 35 s of play, 300 pieces of ore alive):"
play_figure headless
