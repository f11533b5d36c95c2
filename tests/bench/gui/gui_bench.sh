#!/usr/bin/env bash
# Open and Merge of large language files in each real program under Xvfb: the
# time from Return in the chooser to the first rows painted (read from the
# screen), also counted from the moment the chooser went, and the resident
# memory the command added at its peak; beside wc -l and msgfmt on files of
# the same texts. Each figure is the median of BENCH_GUI_RUNS runs (3 unless
# set), each in a fresh program. BENCH_GUI_CASES picks the cases (all three
# unless set, e.g. "merge").
# usage: gui_bench.sh PROGRAM...
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 PROGRAM..." >&2; exit 2; }
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
programs=()
for p in "$@"; do programs+=("$(cd "$(dirname "$p")" && pwd)/$(basename "$p")"); done
runs=${BENCH_GUI_RUNS:-3}
binary=${programs[0]}
shots=$(mktemp -d)
source "$here/../../gui/gui_lib.sh"
trap 'gui_cleanup; rm -rf "$shots"' EXIT

cc -O2 -o "$tmp/paint_watch" "$here/paint_watch.c" -lX11 -lXtst
files=$tmp/files
mkdir -p "$files"
python3 "$here/make_files.py" "$files"
start_xvfb

# [SECTION] One run

# True when the whole screen looks as at the previous call.
screen_settled() { region_settled "${screen_w}x$screen_h+0+0"; }

status_kib() { sed -n "s/^$1:[[:space:]]*\([0-9]*\) kB/\1/p" "/proc/$app_pid/status"; }

# In the chooser titled Open: types the name $1, then presses Return and
# watches the rectangle $2 (X Y W H in the window) for text. Prints the
# milliseconds to the chooser gone and to text painted, and the KiB the
# command added to the resident memory at its peak.
choose_and_watch() {
    focus_dialog Open || return 1
    rm -f "$tmp/settled.png"
    wait_for 5 screen_settled
    xdotool type --delay 20 "$1"
    rm -f "$tmp/settled.png"
    wait_for 5 screen_settled
    local before times rect=($2)
    before=$(status_kib VmRSS)
    echo 5 >"/proc/$app_pid/clear_refs"  # the peak starts again from here
    times=$("$tmp/paint_watch" "$dialog" $((win_x + rect[0])) $((win_y + rect[1])) "${rect[2]}" "${rect[3]}" 60) ||
        return 1
    echo "$times $(($(status_kib VmHWM) - before))"
}

# The first data row, below the 26-pixel header of the grid 25 down and 5 in,
# down to its lower grid line; its translation cell (the columns share the
# width equally).
first_row() { echo "8 51 $((win_w - 40)) 26"; }
first_translation() { echo "$((5 + (win_w - 10) / 2 + 4)) 51 $(((win_w - 10) / 2 - 40)) 26"; }

stop_app() {
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=
}

# Prints one run's figures for the case $1 (open-100k, open-1M or merge).
run_case() {
    local work=$tmp/run
    rm -rf "$work"
    mkdir -p "$work"
    ln -s "$files"/*.tr "$work/"
    start_copy "$work" "" || return 1
    local result
    if [ "$1" = merge ]; then
        menu_pick 18 Up Up Up Up Return
        choose_and_watch merge-base.tr "$(first_row)" >/dev/null || { stop_app; return 1; }
        menu_pick 18 Up Up Return
        focus_dialog mylexquillplus && xdotool key Return  # Yes: "A merge cannot be undone..."
        result=$(choose_and_watch merge-in.tr "$(first_translation)") || { stop_app; return 1; }
    else
        menu_pick 18 Up Up Up Up Return
        result=$(choose_and_watch "$1.tr" "$(first_row)") || { stop_app; return 1; }
    fi
    stop_app
    echo "$result"
}

median() { sort -n | awk '{v[NR] = $1} END {print NR ? v[int((NR + 1) / 2)] : "-"}'; }
# Bytes as MB; KiB as MiB; KiB as a multiple of the bytes $2. "-" stays "-".
mb() { awk -v b="$1" 'BEGIN {printf "%.1f", b / 1e6}'; }
mib() { awk -v k="$1" 'BEGIN {if (k == "-") print k; else printf "%.1f", k / 1024}'; }
times_of() { awk -v k="$1" -v b="$2" 'BEGIN {if (k == "-") print k; else printf "%.2f", k * 1024 / b}'; }

# [SECTION] The table

printf '%-26s %-10s %8s %14s %15s %14s %8s\n' program case "file MB" "Return->rows" "chooser->rows" "peak RSS MiB" "x file"
for program in "${programs[@]}"; do
    binary=$program
    label=$(awk -F/ '{print $(NF - 3) "/" $(NF - 2) "/" $(NF - 1)}' <<<"$program")
    for case in ${BENCH_GUI_CASES:-open-100k open-1M merge}; do
        file=$files/$case.tr
        [ "$case" = merge ] && file=$files/merge-in.tr
        : >"$tmp/results"
        for ((i = 0; i < runs; i++)); do
            run_case "$case" >>"$tmp/results" || echo "# $label $case: run $i failed" >&2
        done
        size=$(stat -c %s "$file")
        peak=$(awk '{print $3}' "$tmp/results" | median)
        printf '%-26s %-10s %8s %11s ms %12s ms %14s %8s\n' "$label" "$case" "$(mb "$size")" \
            "$(awk '{print $2}' "$tmp/results" | median)" "$(awk '{print $2 - $1}' "$tmp/results" | median)" \
            "+$(mib "$peak")" "$(times_of "$peak" "$size")"
    done
done

# Plain passes over files of the same entries (their whole peak resident memory).
[ -z "${BENCH_GUI_CASES:-}" ] || exit 0
for name in 100k 1M; do
    for tool in "wc -l $files/open-$name.tr" "msgfmt -o /dev/null $files/open-$name.po"; do
        : >"$tmp/results"
        for ((i = 0; i < runs; i++)); do
            start=$(date +%s%N)
            /usr/bin/time -f %M -o "$tmp/rss" $tool >/dev/null
            echo "$((($(date +%s%N) - start) / 1000000)) $(cat "$tmp/rss")" >>"$tmp/results"
        done
        size=$(stat -c %s "${tool##* }")
        peak=$(awk '{print $2}' "$tmp/results" | median)
        printf '%-26s %-10s %8s %11s ms %15s %14s %8s\n' "${tool%% *}" "open-$name" "$(mb "$size")" \
            "$(awk '{print $1}' "$tmp/results" | median)" "" "$(mib "$peak")" "$(times_of "$peak" "$size")"
    done
done
