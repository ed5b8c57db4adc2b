#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ (clang, ASan + UBSan) and runs each one, starting
# from its seed corpus in fuzz/corpus/NAME.
#   scripts/fuzz.sh [--runs N | --seconds S] [--jobs J] [NAME...]
#     --runs N     inputs per harness and job (CI runs a short fixed number)
#     --seconds S  time per harness and job, for long runs by hand (default: --runs 20000)
#     --jobs J     fuzzing processes at once, over all harnesses (default: the machine's
#                  cores; FUZZ_JOBS sets it too). With more than there are harnesses, each
#                  harness gets J / harnesses processes, sharing one corpus.
# Inputs that reach new code are kept in build/fuzz/corpus/NAME (the seeds stay as they
# are); a crash, sanitizer report, leak or hang leaves its input in build/fuzz/findings/NAME/.
# Exits 1 if any harness found something.
set -euo pipefail
cd "$(dirname "$0")/.."
limit=(-runs=20000)
jobs=${FUZZ_JOBS:-$(nproc)}
names=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) limit=(-runs="$2"); shift 2 ;;
    --seconds) limit=(-max_total_time="$2"); shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --jobs=*) jobs=${1#--jobs=}; shift ;;
    -h|--help) sed -n 2,12p "$0"; exit 0 ;;
    *) names+=("$1"); shift ;;
  esac
done
if [ ${#names[@]} -eq 0 ]; then
  for f in fuzz/*_fuzz.cpp; do names+=("$(basename "$f" _fuzz.cpp)"); done
fi
case "$jobs" in ''|*[!0-9]*|0) echo "fuzz: --jobs must be a whole number above 0: $jobs"; exit 2 ;; esac
per=$((jobs / ${#names[@]}))
[ "$per" -ge 1 ] || per=1

bash scripts/setup.sh test
cmake --preset fuzz -G Ninja >/dev/null
cmake --build --preset fuzz --target "${names[@]/%/_fuzz}"

out=$PWD/build/fuzz
for n in "${names[@]}"; do
  rm -rf "$out/logs/$n" "$out/findings/$n"
  mkdir -p "$out/corpus/$n" "$out/findings/$n" "$out/logs/$n"
  # -timeout: one input that takes 10 s is a hang; -rss_limit_mb: one that eats 2 GB a leak.
  # Each job writes its log (fuzz-J.log) in the folder it runs in.
  (code=0
   cd "$out/logs/$n" && ASAN_OPTIONS=detect_leaks=1 "$out/fuzz/${n}_fuzz" "${limit[@]}" -jobs="$per" -workers="$per" \
    -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="$out/findings/$n/" \
    "$out/corpus/$n" "$OLDPWD/fuzz/corpus/$n" >"$out/logs/$n/run.log" 2>&1 || code=$?
   echo "$code" >"$out/logs/$n/exit_code") &
  # No more than J fuzzing processes at once.
  while [ $(( $(jobs -rp | wc -l) * per )) -ge "$jobs" ]; do wait -n || true; done
done
wait

passed=0 failed=0
for n in "${names[@]}"; do
  code=$(cat "$out/logs/$n/exit_code" 2>/dev/null || echo 1)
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
