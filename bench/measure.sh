#!/usr/bin/env bash
# Runs every benchmark of docs/performance.md, one after the other, and writes what they
# measured beside the machine's load while they ran: one command for the whole set.
#   bench/measure.sh [BUILD_DIR] [OUT_DIR]
# BUILD_DIR defaults to build/default (built with its benchmarks), OUT_DIR to
# BUILD_DIR/measurements/<UTC time>. Each benchmark's own JSON (and what it printed) goes
# there, and summary.md
# holds min / median / max of every figure over the repetitions (or over the runs a
# benchmark makes itself, which it reports as NAME_min / NAME_median / NAME_max), with the
# 1-minute load average before and after each benchmark.
# The window benchmarks need a display; without one they run under xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
out=${2:-$build/measurements/$(date -u +%Y%m%dT%H%M%SZ)}
mkdir -p "$out"

display=()
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then display=(xvfb-run -a -s "-screen 0 1920x1080x24"); fi

load() { cut -d' ' -f1 /proc/loadavg; }

# name, repetitions, needs a display (0/1)
run() {
  local name=$1 reps=$2 window=$3 before after
  local bin="$build/bench/$name"
  [[ -x "$bin" ]] || { echo "measure: $bin is missing; build the benchmarks first" >&2; exit 1; }
  local cmd=("$bin" --benchmark_format=json --benchmark_out="$out/$name.json" --benchmark_out_format=json)
  (( reps > 1 )) && cmd+=(--benchmark_repetitions="$reps")
  (( window )) && cmd=("${display[@]}" "${cmd[@]}")
  before=$(load)
  echo "measure: $name (load $before)" >&2
  "${cmd[@]}" > /dev/null 2> "$out/$name.log"
  after=$(load)
  echo "$name $before $after" >> "$out/load.txt"
}

: > "$out/load.txt"
run start_bench 1 0
run road_bench 3 0
run frame_bench 3 0
run sound_bench 5 0
run render_bench 3 1
run window_bench 1 1

python3 - "$out" <<'EOF'
import json, os, statistics, sys
out = sys.argv[1]
loads = {}
for line in open(os.path.join(out, "load.txt")):
    name, before, after = line.split()
    loads[name] = (before, after)
rows = []
for name in loads:
    data = json.load(open(os.path.join(out, name + ".json")))
    ctx = data.get("context", {})
    runs = {}
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate":
            continue
        if b.get("error_occurred"):
            rows.append((name, b["run_name"], "ERROR", b.get("error_message", ""), "", ""))
            continue
        r = runs.setdefault(b["run_name"], {"label": b.get("label", ""), "unit": b.get("time_unit", "ns")})
        r.setdefault("time", []).append(b["real_time"])
        for k, v in b.items():
            if k in ("real_time", "cpu_time", "iterations", "repetitions", "repetition_index", "threads",
                     "per_family_instance_index", "family_index") or not isinstance(v, (int, float)):
                continue
            r.setdefault(k, []).append(v)
    for run_name, r in runs.items():
        for key, values in r.items():
            if key in ("label", "unit"):
                continue
            shown = key if key != "time" else "time (%s)" % r["unit"]
            v = sorted(values)
            rows.append((name, run_name, shown, "%.4g" % v[0], "%.4g" % statistics.median(v), "%.4g" % v[-1]))
        if r["label"]:
            rows.append((name, run_name, "label", r["label"], "", ""))
with open(os.path.join(out, "summary.md"), "w") as f:
    f.write("# Measurements, %s\n\n" % os.path.basename(out.rstrip("/")))
    f.write("%s cores; 1-minute load average before / after each benchmark:\n\n" % os.cpu_count())
    for name, (b, a) in loads.items():
        f.write("- %s: %s / %s\n" % (name, b, a))
    f.write("\n| benchmark | run | figure | min | median | max |\n|---|---|---|---|---|---|\n")
    for row in rows:
        f.write("| " + " | ".join(row) + " |\n")
print(os.path.join(out, "summary.md"))
EOF
