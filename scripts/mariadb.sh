#!/usr/bin/env bash
# A private MariaDB server for tests and the demo.
#
#   scripts/mariadb.sh start DIR   create DIR, start a server there on a free loopback port,
#                                  load the console's schema into database "zev" and print
#                                  ZEV_DB_PORT=<port> (also written to DIR/port)
#   scripts/mariadb.sh stop DIR    stop that server and remove DIR
#
# The server listens on 127.0.0.1 only, never resolves host names and reads no option
# file, so it cannot meet (or disturb) a server installed on the machine. Everything of
# it lives in DIR: data, socket and its temporary files (DIR/tmp), so that servers running
# side by side never share the system's temporary folder.
# Password of the "zev" user: $ZEV_DB_PASSWORD, else the console's default.
set -euo pipefail

readonly MARKER=.zev-mariadb
readonly DEFAULT_PASSWORD='pldoKRT#83f'
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly SCHEMA="$here/../tests/fixtures/schema.sql"

say() { echo "mariadb.sh: $*" >&2; }
die() { say "$*"; exit 1; }

sbin_path() { PATH="$PATH:/usr/sbin:/sbin" command -v "$1" || true; }

free_port() {
    if command -v python3 >/dev/null 2>&1; then
        python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
        return
    fi
    local p
    for _ in $(seq 50); do
        p=$((20000 + RANDOM % 40000))
        # Nothing answering on the port is as good a test as bash offers.
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then
            echo "$p"
            return
        fi
    done
    die "no free port found"
}

sql_quote() { # doubles quotes and backslashes for a single-quoted SQL literal
    local s=${1//\\/\\\\}
    printf '%s' "${s//\'/\'\'}"
}

server_alive() { [[ -n "${1:-}" ]] && kill -0 "$1" 2>/dev/null; }

start() {
    local dir=$1
    [[ -e "$dir" && -n "$(ls -A "$dir" 2>/dev/null)" ]] && die "$dir exists and is not empty"
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    touch "$dir/$MARKER"

    local mariadbd install_db
    mariadbd=$(sbin_path mariadbd)
    install_db=$(sbin_path mariadb-install-db)
    [[ -n "$mariadbd" && -n "$install_db" ]] || die "mariadbd or mariadb-install-db missing (apt-get install mariadb-server)"
    command -v mariadb >/dev/null || die "mariadb client missing (apt-get install mariadb-client)"

    local -a as_user=()
    if [[ $(id -u) -eq 0 ]]; then as_user=(--user=root); fi
    local tmp="$dir/tmp"
    mkdir "$tmp"
    export TMPDIR=$tmp

    "$install_db" --no-defaults "${as_user[@]}" --datadir="$dir/data" --tmpdir="$tmp" \
        --auth-root-authentication-method=normal --skip-test-db --skip-name-resolve \
        >"$dir/install.log" 2>&1 || { cat "$dir/install.log" >&2; die "mariadb-install-db failed"; }

    local sock="$dir/sock" pidfile="$dir/mariadbd.pid" port pid="" attempt
    local -a root=(mariadb --no-defaults --user=root --socket="$sock")
    # A port found free can be taken before the server binds it: try another then.
    for attempt in 1 2 3 4 5; do
        port=$(free_port)
        rm -f "$pidfile"
        # Durability does not matter for throw-away data; fewer syncs make creating the
        # per-test databases quick.
        "$mariadbd" --no-defaults "${as_user[@]}" --datadir="$dir/data" --tmpdir="$tmp" \
            --socket="$sock" --port="$port" --bind-address=127.0.0.1 \
            --pid-file="$pidfile" --log-error="$dir/error.log" \
            --lower_case_table_names=1 --skip-log-bin --skip-name-resolve \
            --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
            --innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0 --sync-frm=0 \
            </dev/null >>"$dir/error.log" 2>&1 &
        pid=$!
        echo "$pid" >"$pidfile"

        local i
        for i in $(seq 300); do # up to 30 s
            if mariadb-admin --no-defaults --user=root --socket="$sock" --connect-timeout=1 ping >/dev/null 2>&1; then
                break
            fi
            server_alive "$pid" || break
            sleep 0.1
        done
        if server_alive "$pid" && mariadb-admin --no-defaults --user=root --socket="$sock" ping >/dev/null 2>&1; then
            break
        fi
        if server_alive "$pid"; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
            tail -n 20 "$dir/error.log" >&2
            die "server did not answer within 30 s"
        fi
        wait "$pid" 2>/dev/null || true
        pid=""
        grep -qi 'address already in use' "$dir/error.log" || { tail -n 20 "$dir/error.log" >&2; die "server failed to start"; }
        say "port $port taken meanwhile, trying another"
    done
    [[ -n "$pid" ]] || die "server failed to start"

    local password
    password=$(sql_quote "${ZEV_DB_PASSWORD:-$DEFAULT_PASSWORD}")
    # The anonymous accounts from mariadb-install-db would match "zev" from 127.0.0.1 first.
    "${root[@]}" <<SQL || { stop_server "$dir"; die "creating the zev user failed"; }
DELETE FROM mysql.global_priv WHERE User = '';
FLUSH PRIVILEGES;
CREATE DATABASE IF NOT EXISTS zev CHARACTER SET utf8mb4;
CREATE USER IF NOT EXISTS 'zev'@'127.0.0.1' IDENTIFIED BY '$password';
CREATE USER IF NOT EXISTS 'zev'@'localhost' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON *.* TO 'zev'@'127.0.0.1';
GRANT ALL PRIVILEGES ON *.* TO 'zev'@'localhost';
SQL
    "${root[@]}" zev <"$SCHEMA" || { stop_server "$dir"; die "loading $SCHEMA failed"; }

    echo "$port" >"$dir/port"
    say "server $pid on 127.0.0.1:$port, data in $dir"
    echo "ZEV_DB_PORT=$port"
}

stop_server() {
    local dir=$1 pid=""
    [[ -f "$dir/mariadbd.pid" ]] && pid=$(<"$dir/mariadbd.pid")
    if server_alive "$pid"; then
        kill "$pid" 2>/dev/null || true
        local i
        for i in $(seq 300); do
            server_alive "$pid" || break
            sleep 0.1
        done
        if server_alive "$pid"; then
            say "server $pid ignored SIGTERM for 30 s, killing it"
            kill -KILL "$pid" 2>/dev/null || true
        fi
    fi
}

stop() {
    local dir=$1
    [[ -d "$dir" ]] || return 0
    # Only ever remove a folder this script made.
    [[ -f "$dir/$MARKER" ]] || die "$dir was not made by mariadb.sh start; not touching it"
    stop_server "$dir"
    rm -rf -- "$dir"
}

case "${1:-}:${2:-}" in
    start:?*) start "$2" ;;
    stop:?*) stop "$2" ;;
    *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
