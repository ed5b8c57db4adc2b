#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ (clang, ASan + UBSan) and runs each one, all at
# once, starting from its seed corpus in fuzz/corpus/NAME.
#   scripts/fuzz.sh [--runs N | --seconds S] [--jobs J] [NAME...]
#     --runs N     inputs per harness and job (CI runs a short fixed number)
#     --seconds S  time per harness and job, for long runs by hand (default: --runs 20000)
#     --jobs J     J fuzzing processes per harness, sharing one corpus (default 1)
# Inputs that reach new code are kept in build/fuzz/corpus/NAME (the seeds stay as they
# are); a crash, sanitizer report, leak or hang leaves its input in build/fuzz/findings/NAME/.
# Exits 1 if any harness found something.
set -euo pipefail
cd "$(dirname "$0")/.."
limit=(-runs=20000)
jobs=1
names=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) limit=(-runs="$2"); shift 2 ;;
    --seconds) limit=(-max_total_time="$2"); shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    -h|--help) sed -n 2,10p "$0"; exit 0 ;;
    *) names+=("$1"); shift ;;
  esac
done
if [ ${#names[@]} -eq 0 ]; then
  for f in fuzz/*_fuzz.cpp; do names+=("$(basename "$f" _fuzz.cpp)"); done
fi

bash scripts/setup.sh
cmake --preset fuzz -G Ninja >/dev/null
cmake --build --preset fuzz --target "${names[@]/%/_fuzz}"

out=$PWD/build/fuzz
pids=()
for n in "${names[@]}"; do
  rm -rf "$out/logs/$n" "$out/findings/$n"
  mkdir -p "$out/corpus/$n" "$out/findings/$n" "$out/logs/$n"
  # -timeout: one input that takes 10 s is a hang; -rss_limit_mb: one that eats 2 GB a leak.
  # Each job writes its log (fuzz-J.log) in the folder it runs in.
  (cd "$out/logs/$n" && ASAN_OPTIONS=detect_leaks=1 "$out/fuzz/${n}_fuzz" "${limit[@]}" -jobs="$jobs" -workers="$jobs" \
    -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="$out/findings/$n/" \
    "$out/corpus/$n" "$OLDPWD/fuzz/corpus/$n" >"$out/logs/$n/run.log" 2>&1) &
  pids+=($!)
done

passed=0 failed=0
for i in "${!names[@]}"; do
  n=${names[$i]}
  code=0
  wait "${pids[$i]}" || code=$?
  # The parent's log repeats every job's, its last lines included.
  runs=$(grep -o 'Done [0-9]* runs' "$out/logs/$n/run.log" | awk '{s += $2} END {print s + 0}')
  if [ "$code" -eq 0 ] && [ -z "$(ls -A "$out/findings/$n")" ]; then
    echo "fuzz $n: $runs inputs, no finding"
    passed=$((passed + 1))
  else
    echo "fuzz $n: FINDING after $runs inputs (logs in $out/logs/$n, inputs in $out/findings/$n/)"
    cat "$out/logs/$n"/*.log | grep -m3 -E 'ERROR|runtime error|Timeout|leak|deadly' | sed 's/^/  /' || true
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
