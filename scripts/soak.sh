#!/usr/bin/env bash
# Soak: N headless runs under the sanitizers, each from one scene of the build order (every
# scene that has a file, in turn, so new stations join by themselves) with its own random
# seed and random child-like input: taps anywhere, drags, scrubbing, waits, the back key.
#   scripts/soak.sh [N] [--memory] [--jobs J]
# J runs go at once (default: the machine's cores; SOAK_JOBS sets it too).
# Reports crashes, sanitizer reports, error events in the traces and peak memory; exits 1 if
# any run crashed, hit a sanitizer or reported an error. --memory also compares the peak
# memory of a 1200 s run with a 60 s run of the same input (they must stay within 2 MB),
# on the release build.
# Runs, scripts and traces are kept in build/soak/.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=20
memory=0
jobs=${SOAK_JOBS:-$(nproc)}
while [ $# -gt 0 ]; do
  case "$1" in
    --memory) memory=1; shift ;;
    --jobs) jobs=$2; shift 2 ;;
    --jobs=*) jobs=${1#--jobs=}; shift ;;
    *) runs=$1; shift ;;
  esac
done
case "$jobs" in ''|*[!0-9]*|0) echo "soak: --jobs must be a whole number above 0: $jobs"; exit 2 ;; esac

bash scripts/setup.sh test
cmake --preset sanitize -G Ninja >/dev/null
cmake --build --preset sanitize --target carservice
bin=build/sanitize/carservice
out=build/soak
rm -rf "$out"
mkdir -p "$out"

# The scenes that exist now, in build order. Play that reaches a scene not built yet
# reports it as an error; those errors are expected until the chain is complete.
scenes=()
: >"$out/expected_errors"
while IFS= read -r name; do
  if [ -f "content/scenes/$name.json" ]; then
    scenes+=("$name")
  else
    printf '%s\n' "$name.json: cannot open the scene file" "scene \\\"$name\\\" could not be loaded" >>"$out/expected_errors"
  fi
done < <(sed 's/"when": *"[^"]*"//; s/"scene"://' content/scenes/build.json | grep -o '"[^"]*"' | tr -d '"')
[ ${#scenes[@]} -gt 0 ] || { echo "soak: no scene files in content/scenes"; exit 1; }

# A child at the screen for about `seconds` of game time; points stay inside the narrowest
# view (the selection screen's), which every scene shows.
child_script() {
  local seed=$1 seconds=$2 t=0
  RANDOM=$seed
  point() { printf '%d.%02d %d.%02d' $((RANDOM % 7 - 3)) $((RANDOM % 100)) $((RANDOM % 5 - 2)) $((RANDOM % 100)); }
  while [ "$t" -lt "$seconds" ]; do
    case $((RANDOM % 10)) in
      0|1|2) echo "press $(point)"; echo "release" ;;
      3|4) echo "press $(point)"; echo "move $(point) 0.$((RANDOM % 9 + 1))"; echo "move $(point) 0.5"; echo "release"; t=$((t + 1)) ;;
      5) echo "press $(point)"; echo "wiggle $((RANDOM % 3 + 1))"; echo "release"; t=$((t + 2)) ;;
      6|7|8) echo "wait $((RANDOM % 3)).$((RANDOM % 10))"; t=$((t + 1)) ;;
      9) [ $((RANDOM % 4)) -eq 0 ] && echo "key escape"; echo "wait 0.5" ;;
    esac
  done
}

# One run: exit code, sanitizer reports, error events, peak memory in kB.
play() {
  local i=$1 scene=$2 seed=$3 seconds=$4 dir="$out/run$1"
  mkdir -p "$dir/data"
  child_script "$seed" "$seconds" >"$dir/input.script"
  local code=0
  ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    /usr/bin/time -f '%M' -o "$dir/peak_kb" \
    "$bin" --headless --scene "$scene" --seed "$seed" --script "$dir/input.script" --trace "$dir/trace.jsonl" \
    --data-dir "$dir/data" >"$dir/stdout" 2>"$dir/stderr" || code=$?
  local sanitizer errors
  sanitizer=$(grep -c -E 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$dir/stderr" || true)
  errors=$(grep '"event":"error"' "$dir/trace.jsonl" 2>/dev/null | grep -c -v -F -f "$out/expected_errors" || true)
  echo "$i $code $sanitizer $errors $(tail -1 "$dir/peak_kb") $scene $seed" >"$dir/result"
}

for i in $(seq 1 "$runs"); do
  scene=${scenes[$(( (i - 1) % ${#scenes[@]} ))]}
  play "$i" "$scene" "$(( (i * 7919 + $$) % 1000000 + 1 ))" 60 &
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
done
wait

crashes=0 reports=0 errors=0 peak=0
while read -r i code sanitizer errs kb scene seed; do
  if [ "$code" -ne 0 ]; then
    crashes=$((crashes + 1)); echo "soak: run $i ($scene, seed $seed) exited $code: $out/run$i/stderr"
  fi
  if [ "$sanitizer" -gt 0 ]; then reports=$((reports + 1)); echo "soak: run $i ($scene, seed $seed): sanitizer report in $out/run$i/stderr"; fi
  if [ "$errs" -gt 0 ]; then
    errors=$((errors + errs)); echo "soak: run $i ($scene, seed $seed): $errs error events in $out/run$i/trace.jsonl"
  fi
  [ "$kb" -gt "$peak" ] && peak=$kb
done < <(cat "$out"/run*/result)
echo "soak: $runs runs through ${#scenes[@]} scenes (${scenes[*]}): $crashes crashes, $reports sanitizer reports, $errors error events, peak memory $((peak / 1024)) MB"

status=0
[ $((crashes + reports + errors)) -eq 0 ] || status=1

if [ "$memory" -eq 1 ]; then
  # The same child for 60 s and for 1200 s from the first scene: memory must not grow with
  # play. Measured on the release build: the sanitizers' own allocator caches and
  # quarantine grow with every allocation, whatever the game keeps.
  cmake --preset default -G Ninja >/dev/null
  cmake --build --preset default --target carservice
  bin=build/default/carservice
  play short "${scenes[0]}" 4242 60
  play long "${scenes[0]}" 4242 1200
  short=$(cut -d' ' -f5 "$out/runshort/result") long=$(cut -d' ' -f5 "$out/runlong/result")
  echo "soak: peak memory 60 s ${short} kB, 1200 s ${long} kB, growth $((long - short)) kB"
  [ $((long - short)) -le 2048 ] || { echo "soak: memory grows with play"; status=1; }
fi
exit $status
