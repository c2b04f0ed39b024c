#!/usr/bin/env bash
# Runs the CTest suites of a build folder against a private MariaDB server in a temporary
# folder, headless. When this machine allows it (root with "unshare" and "ip"), server and
# tests run in a network namespace that holds only loopback, so no test can reach a real
# network even by mistake. The server is stopped and its folder removed however it ends.
#   scripts/run-suite.sh BUILD_DIR [extra ctest arguments]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

inside=no
if [[ "${1:-}" == --inside ]]; then
    inside=yes
    shift
fi
build=${1:?usage: scripts/run-suite.sh BUILD_DIR [ctest arguments]}
shift

run_suite() {
    local dir port_line
    dir=$(mktemp -d "${TMPDIR:-/tmp}/zev-test.XXXXXX")
    trap 'bash scripts/mariadb.sh stop "$dir" || true' EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM

    port_line=$(bash scripts/mariadb.sh start "$dir")
    export ZEV_DB_PORT=${port_line#ZEV_DB_PORT=}
    export ZEV_DISCOVERY_ADDRESS=127.0.0.1
    export QT_QPA_PLATFORM=offscreen
    echo "run-suite.sh: MariaDB on 127.0.0.1:$ZEV_DB_PORT, running ctest in $build"

    # In the background so that an interrupt reaches the traps at once instead of after
    # the last suite, and in a process group of its own so that the traps can stop ctest
    # together with the suites it runs.
    setsid ctest --test-dir "$build" --output-on-failure -j2 --timeout 300 "$@" &
    ctest_pid=$!
    trap 'kill -TERM -- -"$ctest_pid" 2>/dev/null; exit 130' INT
    trap 'kill -TERM -- -"$ctest_pid" 2>/dev/null; exit 143' TERM
    local status=0
    wait "$ctest_pid" || status=$?
    exit "$status"
}

if [[ $inside == yes ]]; then
    ip link set lo up
    run_suite "$@"
fi
if [[ $(id -u) -eq 0 ]] && command -v ip >/dev/null && unshare --net true 2>/dev/null; then
    echo "run-suite.sh: running database and tests in a private network namespace (loopback only)"
    exec unshare --net bash scripts/run-suite.sh --inside "$build" "$@"
fi
echo "run-suite.sh: no private network namespace here (needs root, unshare and ip); running on this machine's loopback"
run_suite "$@"
