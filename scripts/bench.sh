#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them all on generated files of
# 10k, 100k and 200k entries; prints one table: time, throughput, the most heap
# each benchmark held, and each area's ratio to its plain pass with its goal.
# Then the GUI part (left out with BENCH_GUI=0): both programs, built in
# Release, open and merge large files under Xvfb (tests/bench/gui/gui_bench.sh).
# Each benchmark runs BENCH_REPETITIONS times (3 unless set) and the table shows
# its fastest repetition, which is the least disturbed by other work on the machine.
# Extra arguments go to the benchmark program (e.g. --benchmark_filter=Read).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build=${BENCH_BUILD_DIR:-$root/build-release}
BUILD_DIR=$build "$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=Release -DLEXQUILL_GTK3=OFF -DLEXQUILL_FLTK=OFF
json=$build/bench.json
/usr/bin/time -o "$build/bench.time" -f "%M" \
  "$build/tests/bench/lexquill_bench" --benchmark_out="$json" --benchmark_out_format=json \
  --benchmark_repetitions="${BENCH_REPETITIONS:-3}" "$@" >"$build/bench.log"
python3 - "$json" "$(cat "$build/bench.time")" <<'PY'
import json, re, sys

to_seconds = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}

def seconds(b):
    return b["real_time"] * to_seconds[b["time_unit"]]

# The fastest repetition of each benchmark, in the order they ran.
# Heap is measured in the last repetition only; the others carry no figure.
runs, peaks = {}, {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type", "iteration") != "iteration":
        continue
    if b["name"] not in runs or seconds(b) < seconds(runs[b["name"]]):
        runs[b["name"]] = b
    if b.get("repetition_index", 0) == b.get("repetitions", 1) - 1 and "max_bytes_used" in b:
        peaks[b["name"]] = b["max_bytes_used"]
runs = list(runs.values())

def entries(b):
    args = re.findall(r"/(\d+)", b["name"])
    return int(args[0]) if args else 100000  # the text benchmarks use 100k entries

def family(b):
    return b["name"].split("/")[0]

by_name = {(family(b), entries(b)): b for b in runs}

# Ratios between benchmarks: (what, plain pass, goal or None).
paired = {
    "ReadEntries": ("PlainRead", 4), "OpenCommand": ("PlainRead", None),
    "WriteFile": ("PlainWrite", 3), "SaveCommand": ("PlainWrite", None),
    "MergeCommand": ("OpenCommand", 3),
}
plain_methods = ("contains", "exact match", "begins with", "contains, append")

def ratio(b):
    f = family(b)
    if f in paired:
        base, goal = paired[f]
        other = by_name.get((base, entries(b)))
        return (seconds(b) / seconds(other) if other else None), "vs " + base, goal
    label = b.get("label", "")
    # Regular expressions over grids of short cells: at most 5x one lowered substring pass.
    regex_goal = 5 if "regex" in label or "regular expression" in label else None
    if "1 MB cells" in label:
        regex_goal = None
    if "x_find" in b:  # find and replace
        if label.startswith("regular expression"):
            return b["x_lower_find"], "vs lower+find", regex_goal
        return b["x_find"], "vs find", 5 if label in plain_methods else None
    if "x_lower_find" in b:  # the filter
        return b["x_lower_find"], "vs lower+find", regex_goal
    return None, "", None

def number(x, digits=1):
    if x is None:
        return ""
    for limit, suffix in ((1e9, "G"), (1e6, "M"), (1e3, "k")):
        if x >= limit:
            return f"{x / limit:.{digits}f}{suffix}"
    return f"{x:.{digits}f}"

def milliseconds(x):
    return f"{x * 1e3:.2f}" if x >= 1e-3 else f"{x * 1e3:.4f}"

# peak heap: the most heap held above what was in use when the benchmark started.
header = ["benchmark", "entries", "time ms", "entries/s", "MB/s", "peak heap MiB", "ratio", "baseline", "goal", ""]
rows = []
for b in runs:
    name = family(b) + (" " + b["label"] if b.get("label") else "")
    r, base, goal = ratio(b)
    per_second = b.get("rows_per_s") or b.get("items_per_second") or entries(b) / seconds(b)
    mbs = b["bytes_per_second"] / 1e6 if "bytes_per_second" in b else None
    peak = peaks[b["name"]] / 2**20 if b["name"] in peaks else None
    verdict = "" if goal is None or r is None else ("ok" if r <= goal else "MISSED")
    rows.append([name, str(entries(b)), milliseconds(seconds(b)), number(per_second), number(mbs),
                 "" if peak is None else f"{peak:.1f}", "" if r is None else f"{r:.2f}x", base,
                 "" if goal is None else f"<= {goal}x", verdict])

widths = [max(len(row[i]) for row in rows + [header]) for i in range(len(header))]
for i, row in enumerate([header] + rows):
    print("  ".join(c.ljust(w) if j == 0 or j >= 7 else c.rjust(w) for j, (c, w) in enumerate(zip(row, widths))).rstrip())
    if i == 0:
        print("  ".join("-" * w for w in widths))
print(f"\npeak memory of the whole run (resident): {int(sys.argv[2]) / 1024:.0f} MiB")
PY

if [ "${BENCH_GUI:-1}" != 0 ]; then
  echo
  gui_build=${BENCH_GUI_BUILD_DIR:-$root/build-release-gui}
  BUILD_DIR=$gui_build "$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=Release -DLEXQUILL_BENCH=OFF
  "$root/tests/bench/gui/gui_bench.sh" "$gui_build/x11/mylexquillplus" "$gui_build/gtk3/mylexquillplus"
fi
