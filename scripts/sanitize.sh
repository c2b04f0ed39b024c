#!/usr/bin/env bash
# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# (-DZEV_SANITIZE=ON) in a build folder of its own, run as scripts/test.sh runs it:
# a private MariaDB server in a temporary folder and, when this machine allows it, a
# network namespace that holds only loopback. The fuzzing run is left out: it has
# sanitizers of its own.
#   ZEV_SANITIZE_BUILD_DIR   build folder (default: build-asan)
#
# Every finding of either sanitizer, leaks at exit included, ends the suite that made
# it with an error, and so fails the run.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${ZEV_SANITIZE_BUILD_DIR:-build-asan}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_suite() {
    local dir port_line
    dir=$(mktemp -d "${TMPDIR:-/tmp}/zev-asan.XXXXXX")
    trap 'bash scripts/mariadb.sh stop "$dir" || true' EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM

    port_line=$(bash scripts/mariadb.sh start "$dir")
    export ZEV_DB_PORT=${port_line#ZEV_DB_PORT=}
    export ZEV_DISCOVERY_ADDRESS=127.0.0.1
    export QT_QPA_PLATFORM=offscreen
    echo "sanitize.sh: MariaDB on 127.0.0.1:$ZEV_DB_PORT, running ctest in $build"

    setsid ctest --test-dir "$build" --output-on-failure -j2 --timeout 600 -E '^fuzz_smoke$' &
    ctest_pid=$!
    trap 'kill -TERM -- -"$ctest_pid" 2>/dev/null; exit 130' INT
    trap 'kill -TERM -- -"$ctest_pid" 2>/dev/null; exit 143' TERM
    local status=0
    wait "$ctest_pid" || status=$?
    exit "$status"
}

if [[ "${1:-}" == --inside ]]; then
    ip link set lo up
    run_suite
fi

echo "sanitize.sh: building with AddressSanitizer and UBSan in $build"
cmake -S . -B "$build" -G "Unix Makefiles" -DZEV_SANITIZE=ON >/dev/null
cmake --build "$build" -j2

if [[ $(id -u) -eq 0 ]] && command -v ip >/dev/null && unshare --net true 2>/dev/null; then
    echo "sanitize.sh: running database and tests in a private network namespace (loopback only)"
    exec unshare --net bash scripts/sanitize.sh --inside
fi
echo "sanitize.sh: no private network namespace here (needs root, unshare and ip); running on this machine's loopback"
run_suite
