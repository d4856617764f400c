#!/bin/sh
# Runs libFuzzer harnesses side by side, each for SECONDS on a copy of its committed seed
# corpus (the committed corpus never grows), and prints one line per harness. Logs, the grown
# corpora and any findings (crash-*, leak-*, timeout-*, oom-*) stay in BUILD/fuzz-runs/NAME/.
#
#   fuzz/run.sh BUILD SECONDS NAME...      (NAME: json, script_parser, scene, language, reply)
set -eu
[ $# -ge 3 ] || { echo "usage: $0 BUILD SECONDS NAME..." >&2; exit 2; }
build=$(cd "$1" && pwd)
seconds=$2
shift 2
src=$(cd "$(dirname "$0")" && pwd)
runs=$build/fuzz-runs

pids=""
for name in "$@"; do
    dir=$runs/$name
    rm -rf "$dir"
    mkdir -p "$dir/corpus"
    cp "$src/corpus/$name/"* "$dir/corpus/"
    case $name in
        json | scene | reply) dict="-dict=$src/json.dict" ;;
        script_parser) dict="-dict=$src/script.dict" ;;
        *) dict="" ;;
    esac
    (
        cd "$dir"
        set +e
        "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 $dict corpus >log.txt 2>&1
        echo $? >exit-code
    ) &
    pids="$pids $!"
done
for pid in $pids; do wait "$pid"; done

status=0
for name in "$@"; do
    dir=$runs/$name
    code=$(cat "$dir/exit-code")
    findings=$(find "$dir" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
    files=$(find "$dir/corpus" -type f | wc -l)
    bytes=$(($(cat "$dir"/corpus/* | wc -c) / 1024))
    awk -v name="$name" -v code="$code" -v findings="$findings" -v files="$files" -v kb="$bytes" '
        / cov: / { for (i = 1; i <= NF; ++i) { if ($i == "cov:") cov = $(i + 1); if ($i == "ft:") ft = $(i + 1) } }
        /^stat::number_of_executed_units:/ { runs = $2 }
        /^stat::average_exec_per_sec:/ { rate = $2 }
        END { printf "%-14s %10s runs %8s exec/s  cov %6s  ft %7s  corpus %5d files %6d KB  findings %d  exit %s\n",
                     name, runs, rate, cov, ft, files, kb, findings, code }' "$dir/log.txt"
    [ "$code" = 0 ] && [ "$findings" = 0 ] || status=1
done
[ $status = 0 ] || echo "findings and logs: $runs/NAME/" >&2
exit $status
