#!/usr/bin/env bash
# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# (-DZEV_SANITIZE=ON) in a build folder of its own, run as scripts/test.sh runs it. The
# fuzzing run is left out: it has sanitizers of its own. Every finding of either
# sanitizer, leaks at exit included, ends the suite that made it with an error.
#   ZEV_SANITIZE_BUILD_DIR   build folder (default: build-asan)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${ZEV_SANITIZE_BUILD_DIR:-build-asan}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

echo "sanitize.sh: building with AddressSanitizer and UBSan in $build"
cmake -S . -B "$build" -G "Unix Makefiles" -DZEV_SANITIZE=ON >/dev/null
cmake --build "$build" -j2
exec bash scripts/run-suite.sh "$build" --timeout 600 -E '^fuzz_smoke$'
