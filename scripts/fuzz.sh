#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UBSan on) and runs each for a
# fixed time from the seed corpus. A crash leaves its input in the working folder printed
# below: turn it into a test case.
#   scripts/fuzz.sh [SECONDS]       default 20 seconds per target; an hour or more for a real hunt
#   ZEV_FUZZ_BUILD_DIR              build folder (default: build-fuzz)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds=${1:-20}
build=$(realpath -m "${ZEV_FUZZ_BUILD_DIR:-build-fuzz}")
command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ missing (scripts/setup.sh installs it)"; exit 77; }

CC=clang CXX=clang++ cmake -S . -B "$build" -DZEV_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target fuzz_feed fuzz_pictures >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/zev-fuzz.XXXXXX")
echo "fuzz.sh: ${seconds}s per target, working folder $work"
status=0
for target in feed pictures; do
    corpus="$work/$target"
    mkdir -p "$corpus"
    cp tests/fuzz/corpus/"$target"/* "$corpus"/
    if ! (cd "$work" && QT_QPA_PLATFORM=offscreen "$build/bin/fuzz_$target" \
            -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 "$corpus" >"$work/$target.log" 2>&1); then
        echo "fuzz.sh: fuzz_$target FAILED; see $work/$target.log"
        tail -n 30 "$work/$target.log"
        status=1
    else
        echo "fuzz.sh: fuzz_$target $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target.log" | grep -o '[0-9]*$') runs, no crash"
    fi
done
[[ $status -eq 0 ]] && rm -rf "$work"
exit $status
