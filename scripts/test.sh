#!/usr/bin/env bash
# The project's test command: builds, starts a private MariaDB server in a temporary folder
# and runs every CTest suite against it, headless. When this machine allows it (root with
# "unshare" and "ip"), server and tests run in a network namespace that holds only loopback,
# so no test can reach a real network even by mistake.
#   ZEV_BUILD_DIR   build folder (default: build)
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${ZEV_BUILD_DIR:-build}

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
    echo "test.sh: MariaDB on 127.0.0.1:$ZEV_DB_PORT, running ctest in $build"

    # In the background so that an interrupt reaches the traps at once instead of after
    # the last suite, and in a process group of its own so that the traps can stop ctest
    # together with the suites it runs.
    setsid ctest --test-dir "$build" --output-on-failure -j2 --timeout 300 &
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

bash scripts/setup.sh

if [[ $(id -u) -eq 0 ]] && command -v ip >/dev/null && unshare --net true 2>/dev/null; then
    echo "test.sh: running database and tests in a private network namespace (loopback only)"
    exec unshare --net bash scripts/test.sh --inside
fi
echo "test.sh: no private network namespace here (needs root, unshare and ip); running database and tests on this machine's loopback"
run_suite
