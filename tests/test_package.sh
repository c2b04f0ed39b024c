#!/usr/bin/env bash
# The Debian package as a crew gets it. CPack packs this build (nothing is rebuilt); the
# package's files, dependencies and lintian's verdict are checked; then the package is
# unpacked into a temporary root and its tempos-tv runs as an ordinary user against the
# console simulator (also from the package) and the suite's database: the photos of an
# "Alinhar" land in that user's data folder and nothing changes beside the programs.
#   tests/test_package.sh BUILD_DIR SOURCE_DIR
# Run by ctest through scripts/run-suite.sh (ZEV_DB_PORT). Exit 77, skipped, when a tool it
# needs is missing.
set -euo pipefail

build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
readonly PROGRAMS=(tempos-tv tempos-tv-v3 class-tv tela-lista)
readonly TOOLS=(console-sim zevctl)
readonly WAIT_S=40 # for the console to serve, and for the photos after the program starts

say() { echo "test_package: $*"; }
skip() { say "skipped: $*"; exit 77; }
fail() { say "FAIL: $*" >&2; exit 1; }

for tool in cpack dpkg-deb dpkg-shlibdeps lintian mariadb convert od apt-get; do
    command -v "$tool" >/dev/null || skip "$tool is missing (scripts/setup.sh installs it)"
done
[[ ${ZEV_SANITIZED:-0} == 0 ]] || skip "a sanitizer build is no package for a crew"
[[ -n ${ZEV_DB_PORT:-} ]] || skip "no test database (ZEV_DB_PORT unset): run it through scripts/run-suite.sh"
if [[ $(id -u) -eq 0 ]]; then
    command -v setpriv >/dev/null || skip "setpriv is missing (util-linux)"
fi

sql() {
    MYSQL_PWD=${ZEV_DB_PASSWORD:-pldoKRT#83f} mariadb --no-defaults --protocol=TCP --host=127.0.0.1 \
        --port="$ZEV_DB_PORT" --user="${ZEV_DB_USER:-zev}" --connect-timeout=10 "$@"
}

# TERM, then KILL after 10 s; reaped either way.
stop() {
    local pid=$1 state
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 100); do
        read -r _ _ state _ 2>/dev/null <"/proc/$pid/stat" || break
        [[ $state == Z ]] && break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

work=$(mktemp -d "${TMPDIR:-/tmp}/zev-package.XXXXXX")
chmod 755 "$work" # the ordinary user reaches the unpacked programs through it
db=zev_pkg_$$
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do stop "$pid"; done
    sql -e "DROP DATABASE IF EXISTS $db" 2>/dev/null || true
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# ---- The package: made from this build, its files and what it depends on.
(cd "$build" && cpack -G DEB -B "$work/cpack") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' "$work/cpack.log")
[[ -f $deb ]] || { cat "$work/cpack.log"; fail "cpack named no package"; }
say "made $(basename "$deb")"

expected=()
for name in "${PROGRAMS[@]}" "${TOOLS[@]}"; do expected+=("./usr/bin/$name"); done
for name in "${PROGRAMS[@]}"; do
    expected+=("./usr/share/applications/$name.desktop" "./usr/share/icons/hicolor/256x256/apps/$name.png")
done
expected+=(./usr/share/doc/zev-tv/README.md ./usr/share/doc/zev-tv/copyright ./usr/share/doc/zev-tv/changelog.gz)
# Every file, and nothing else: no tests, benchmarks or artwork writers.
if ! diff <(printf '%s\n' "${expected[@]}" | sort) <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort); then
    fail "the package's files differ from the list above (< expected, > in the package)"
fi

depends=$(dpkg-deb -f "$deb" Depends)
say "Depends: $depends"
for package in libqt6widgets6 libqt6network6 libqt6sql6 libqt6sql6-mysql libqt6svg6 qt6-qpa-plugins \
    fonts-beteckna fonts-urw-base35; do
    [[ ", $depends," =~ ,\ $package[\ ,] ]] || fail "Depends lacks $package"
done
# apt resolves every dependency on this system, as "apt install ./file.deb" will.
apt-get install --simulate "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt cannot install the package"; }

lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
sed 's/^/lintian: /' "$work/lintian.log"
if grep -q '^E:' "$work/lintian.log"; then fail "lintian reports errors"; fi

# ---- Installed: unpacked into a root of its own, owned by root (or read-only to its user).
root=$work/root
dpkg -x "$deb" "$root"
home=$work/home
mkdir -p "$home/data" "$home/run" "$home/tmp"
chmod 700 "$home/run"
as_user=()
if [[ $(id -u) -eq 0 ]]; then
    chown -R 65534:65534 "$home"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
    chmod -R a-w "$root" # as /usr is to an ordinary user
fi
"${as_user[@]}" test -x "$root/usr/bin/tempos-tv" || fail "the ordinary user cannot reach $root (TMPDIR closed to others?)"
find "$root" -printf '%p %m %s %T@\n' | sort >"$work/root.before"

# No display: --version answers all the same, with the package's version.
version=$(dpkg-deb -f "$deb" Version)
for name in "${PROGRAMS[@]}" "${TOOLS[@]}"; do
    line=$("${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$home" "$root/usr/bin/$name" --version)
    [[ $line == "$name $version (commit "*")" ]] || fail "$name --version said \"$line\""
done
help=$("${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" \
    TMPDIR="$home/tmp" "$root/usr/bin/tempos-tv" --help)
[[ $help == *"  photos         $home/data/zev/fotopilotos"$'\n'* ]] || fail "tempos-tv --help names another photo folder: $help"

# ---- The console: the suite's database with two vehicles whose photos ImageMagick made,
# and the simulator from the package playing a pairing.
sql -e "CREATE DATABASE $db CHARACTER SET utf8mb4"
sql "$db" <"$source/tests/fixtures/schema.sql"
convert -size 64x48 gradient:navy-orange "jpg:$work/piloto_101.jpg"
convert -size 40x50 xc:green -fill white -draw 'circle 20,25 20,10' "png:$work/piloto_102.png"
hex() { od -An -v -tx1 "$1" | tr -d ' \n'; }
sql "$db" <<SQL
INSERT INTO ORGANIZADOR (CODIGO, COD_EVENTO_ABERTO) VALUES (1, 1);
INSERT INTO campeonato (codigo, campeonato) VALUES (1, 'Campeonato');
INSERT INTO evento (codigo, cod_campeonato, evento, data, local, COMPRIMENTO_PISTA) VALUES (1, 1, 'Etapa', CURDATE(), 'Pista', 201);
INSERT INTO VEICULO (CODIGO, PILOTO, VEICULO, FOTO_PILOTO, NOME_ARQ_FOTO) VALUES
  (101, 'ANA', 'Gol', 0x$(hex "$work/piloto_101.jpg"), 'pkg_piloto_101.jpg'),
  (102, 'BIA', 'Uno', 0x$(hex "$work/piloto_102.png"), 'pkg_piloto_102.png');
SQL
cat >"$work/pairing.txt" <<'EOF'
send cod_pilotoA:101@num_pilotoA:7@pilA:ANA@carA:Gol@catA:Turbo@BatA:1@
send cod_pilotoB:102@num_pilotoB:12@pilB:BIA@carB:Uno@catB:Turbo@BatB:1@
wait 500
send Alinhar:@
EOF

free_port() { # nothing answering on it; the simulator says when it cannot bind all the same
    local port
    for _ in $(seq 50); do
        port=$((20000 + RANDOM % 12000))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then echo "$port"; return; fi
    done
    fail "no free port"
}
console=""
for _ in 1 2 3 4 5; do
    discovery_port=$(free_port)
    feed_port=$(free_port)
    "$root/usr/bin/console-sim" --address 127.0.0.1 --discovery-port "$discovery_port" --feed-port "$feed_port" \
        "$work/pairing.txt" 2>"$work/console.log" &
    console=$!
    for _ in $(seq $((WAIT_S * 10))); do
        grep -q 'console on ' "$work/console.log" && break
        kill -0 "$console" 2>/dev/null || break
        sleep 0.1
    done
    if grep -q 'console on ' "$work/console.log" && kill -0 "$console" 2>/dev/null; then
        pids+=("$console")
        break
    fi
    wait "$console" 2>/dev/null || true
    console=""
done
[[ -n $console ]] || { cat "$work/console.log"; fail "the console simulator did not start"; }

# ---- tempos-tv from the package, as the ordinary user, with a home of its own.
settings=(ZEV_DISCOVERY_ADDRESS=127.0.0.1 ZEV_DISCOVERY_PORT="$discovery_port" ZEV_FEED_PORT="$feed_port"
          ZEV_DISCOVERY_WAIT_MS=500 ZEV_RECONNECT_MS=500 ZEV_DB_PORT="$ZEV_DB_PORT" ZEV_DB_NAME="$db")
if [[ -n ${ZEV_DB_PASSWORD:-} ]]; then settings+=(ZEV_DB_PASSWORD="$ZEV_DB_PASSWORD"); fi
"${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" \
    TMPDIR="$home/tmp" QT_QPA_PLATFORM=offscreen "${settings[@]}" "$root/usr/bin/tempos-tv" >"$work/tempos-tv.log" 2>&1 &
program=$!
pids+=("$program")

photos=$home/data/zev/fotopilotos
for _ in $(seq $((WAIT_S * 10))); do
    [[ -f $photos/pkg_piloto_101.jpg && -f $photos/pkg_piloto_102.png ]] && break
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
done
report() { cat "$work/console.log" "$work/tempos-tv.log"; ls -laR "$home" || true; }
kill -0 "$program" 2>/dev/null || { report; fail "tempos-tv ended by itself"; }
for name in 101.jpg 102.png; do
    cmp "$work/piloto_$name" "$photos/pkg_piloto_$name" || { report; fail "photo $name not in $photos as the database holds it"; }
done
[[ $(stat -c %u "$photos/pkg_piloto_101.jpg") == $("${as_user[@]}" id -u) ]] || fail "the photos belong to another user"
say "photos written into $photos"
compgen -G "$home/tmp/zev-tv-*.lock" >/dev/null || { report; fail "no single-instance lock in the user's temporary folder"; }

stop "$program"

find "$root" -printf '%p %m %s %T@\n' | sort >"$work/root.after"
diff "$work/root.before" "$work/root.after" || fail "something changed beside the installed programs"
say "nothing written beside the installed programs"
