#!/usr/bin/env bash
# The desktop game tried as a player would, in a virtual X display with a window manager:
# real key presses (xdotool) from the first start to quitting, a screenshot of each screen
# they reach (ffmpeg's X11 grab), the idle menu's processor use over 10 s (from
# /proc/<pid>/stat), and the exit code. Also checks the desktop entry and the metainfo of an
# installed tree. Needs xvfb, openbox, xdotool, ffmpeg (scripts/install-deps).
#
# Usage: tools/desktop-trial.sh PROGRAM OUT_DIR
#   PROGRAM  the game to run, e.g. an installed /tmp/sd-root/usr/bin/stonedelver
#            (cmake --install build --prefix /tmp/sd-root/usr) or build/app/stonedelver
#   OUT_DIR  screenshots, the game's log and trial.txt (what was measured)
set -euo pipefail
program=$(realpath "$1")
out=$(realpath -m "$2")
mkdir -p "$out"
rm -f "$out"/*.png
# The display is larger than the game's own 1334x750 window, so that full screen and a
# portrait window show.
size=1600x1100
display=:$((90 + RANDOM % 100))
data=$(mktemp -d /tmp/stonedelver-trial-XXXXXX)
report=$out/trial.txt
: > "$report"

Xvfb "$display" -screen 0 ${size}x24 -nolisten tcp > "$out/xvfb.log" 2>&1 &
xvfb=$!
cleanup() {
    [[ -n ${game:-} ]] && kill "$game" 2> /dev/null || true
    [[ -n ${wm:-} ]] && kill "$wm" 2> /dev/null || true
    kill "$xvfb" 2> /dev/null || true
    rm -rf "$data"
}
trap cleanup EXIT
export DISPLAY=$display
sleep 1
openbox > "$out/wm.log" 2>&1 &
wm=$!
sleep 1

# The installed tree's desktop entry and metainfo, when PROGRAM sits in one.
share=$(dirname "$program")/../share
if [[ -d $share/applications ]]; then
    desktop-file-validate "$share"/applications/*.desktop && echo "desktop entry: valid" >> "$report"
    appstreamcli validate --no-net "$share"/metainfo/*.xml > /dev/null && echo "metainfo: valid" >> "$report"
    ls "$share"/icons/hicolor >> "$report"
fi

"$program" --data-dir "$data" > "$out/game.log" 2>&1 &
game=$!
sleep 6
timeout 10 xdotool search --sync --name Stonedelver windowactivate --sync > /dev/null 2>&1 || true
xdotool mousemove 1 1

step=0
shot() { # NAME [SECONDS TO WAIT FIRST]
    sleep "${2:-0.6}"
    step=$((step + 1))
    ffmpeg -loglevel error -y -f x11grab -draw_mouse 0 -video_size "$size" -i "$display" -frames:v 1 \
        "$out/$(printf %02d $step)-$1.png"
}
key() { # KEY... one after another, a few frames apart (two presses in one frame count once)
    for k in "$@"; do
        xdotool key "$k"
        sleep 0.15
    done
}
hold() { # KEY SECONDS
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

shot first-start-consent
key Down;   shot consent-focus-on-agree 0.3
key Return; shot menu 1.5

# The idle menu's processor use: utime + stime over 10 s of wall time.
hz=$(getconf CLK_TCK)
t0=$(awk '{print $14 + $15}' /proc/$game/stat); s0=$(date +%s.%N)
sleep 10
t1=$(awk '{print $14 + $15}' /proc/$game/stat); s1=$(date +%s.%N)
awk -v a="$t0" -v b="$t1" -v s="$s0" -v e="$s1" -v hz="$hz" \
    'BEGIN { printf "idle menu: %.1f %% of one core over %.1f s\n", 100 * (b - a) / hz / (e - s), e - s }' >> "$report"

key Escape; shot quit-question
key Escape; shot quit-cancelled
# A live resize to portrait and back: the interface is fitted again each time.
win=$(xdotool search --name Stonedelver | head -1)
xdotool windowsize "$win" 600 1040; shot menu-portrait 1.5
xdotool windowsize "$win" 1334 750; shot menu-landscape-again 1.5
key Return; shot play 1.2
hold Left 1.8; shot walked-left-to-the-smith 0.4
key space;  shot strike 0.2
key Up;     shot weapon-shop
key Down;   shot shop-focus 0.3
key Right;  shot shop-focus-right 0.3
key Return; shot shop-item-chosen 0.3
key Down Down; shot shop-focus-on-buy 0.3
key Return; shot shop-not-enough-coins 0.3
key Escape; shot shop-closed 0.8
key F11;    shot full-screen 1.5
key alt+Return; shot windowed-again 1.5
key Escape; shot pause
key Down;   shot pause-focus 0.3
key Escape; shot pause-closed
key Escape Tab Tab; shot pause-focus-on-home 0.3
key Return; shot back-at-the-menu 1
key Escape; shot quit-question-again
key Return
for _ in $(seq 50); do kill -0 "$game" 2> /dev/null || break; sleep 0.1; done
if kill -0 "$game" 2> /dev/null; then
    echo "the game did not quit" >> "$report"
else
    set +e
    wait "$game"
    echo "exit code after Quit: $?" >> "$report"
    set -e
    game=
fi
grep "\[window\] \|\[desktop\]" "$out/game.log" >> "$report" || true
cat "$report"
