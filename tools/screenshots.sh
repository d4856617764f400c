#!/bin/sh
# Pictures of every screen of the game at the screen sizes it must fit, in both languages:
#   tools/screenshots.sh [OUTDIR]      (default /tmp/stonedelver-shots)
# writes OUTDIR/LANGUAGE/WxH/{menu,info,promo_title,promo_qq,rate_us,play,weapon_shop,tip,
# food_shop,missions,play_king,pause,pause_tip,play_ore,deep,night}.png, each
# from a first start (a fresh data directory). The program is build/app/stonedelver, or
# $STONEDELVER; SIZES and LANGUAGES (device languages) narrow the set.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
bin=${STONEDELVER:-$root/build/app/stonedelver}
case $bin in /*) ;; *) bin=$(pwd)/$bin ;; esac
out=${1:-/tmp/stonedelver-shots}
sizes=${SIZES:-"1334x750 1920x1080 2340x1080 1024x768 750x1334"}
languages=${LANGUAGES:-"English Chinese"}

if [ ! -x "$bin" ]; then
    echo "screenshots: no program at $bin (build it, or set STONEDELVER)" >&2
    exit 2
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
status=0
for language in $languages; do
    for size in $sizes; do
        dir=$out/$language/$size
        data=$(mktemp -d)
        rm -rf "$dir"
        mkdir -p "$dir"
        if (cd "$dir" && env -u DISPLAY "$bin" --headless --scene Game --seed 1 --size "$size" \
                --device-language "$language" --data-dir "$data" --script "$here/screenshots.script" >"$dir/run.log" 2>&1); then
            echo "$language $size: $(ls "$dir" | grep -c '\.png$') pictures in $dir"
        else
            echo "$language $size: the driver script failed (see $dir/run.log)" >&2
            status=1
        fi
        rm -rf "$data"
    done
done
exit $status
