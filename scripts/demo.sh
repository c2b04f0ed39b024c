#!/usr/bin/env bash
# The README's main command: sets this machine up (Debian packages, build) and runs a race day
# without a timing console: the simulator answers discovery and plays the sample race day, a
# private MariaDB server holds the sample event, and the run overlay shows it. All on loopback.
#
#   scripts/demo.sh [options] [race-script]
#     --program NAME   start NAME instead of tempos-tv (repeatable): tempos-tv,
#                      tempos-tv-v3, class-tv, tela-lista
#     --all            start all four programs, laid out side by side (with --xvfb on a
#                      display big enough for all four: 3440 x 1120)
#     --speed F        play the race day F times as fast
#     --xvfb           start a virtual display of its own (Xvfb) and show the programs there
#     --no-setup       skip scripts/setup.sh (packages and build are already there)
#
#   ZEV_BUILD_DIR                      build folder (default: build)
#   ZEV_DISCOVERY_PORT, ZEV_FEED_PORT  the console's ports (default 3334, 3335)
#
# Ctrl-C (or SIGTERM) ends everything it started and leaves nothing running. The programs
# wait 5 s for discovery before their windows appear; that is how they start on air too.
# One program opens centred, as on air; several are placed apart (ZEV_WINDOW_POSITION).
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

readonly ALL_PROGRAMS=(tempos-tv tempos-tv-v3 class-tv tela-lista)
# Top-left corners when several run at once: the overlays on the left, the run overlay with the
# narrow classification screen beside it above the bar, the face-off screen on the right.
declare -A PLACE=([tempos-tv]=0,0 [class-tv]=1330,0 [tempos-tv-v3]=0,561 [tela-lista]=1639,0)
readonly LAYOUT_SCREEN=3440x1120 SINGLE_SCREEN=1920x1080

say() { echo "demo.sh: $*" >&2; }
die() { say "$*"; exit 1; }
usage() { sed -n '2,21s/^# \{0,1\}//p' "$0" >&2; exit 2; }

original_args=("$@")
programs=()
sim_args=()
xvfb=no
setup=yes
while (($#)); do
    case "$1" in
        --program) (($# >= 2)) || usage; programs+=("$2"); shift ;;
        --all) programs=("${ALL_PROGRAMS[@]}") ;;
        --speed) (($# >= 2)) || usage; sim_args+=(--speed "$2"); shift ;;
        --xvfb) xvfb=yes ;;
        --no-setup) setup=no ;;
        -h|--help) usage ;;
        -*) say "unknown option $1"; usage ;;
        *) sim_args+=("$1") ;;
    esac
    shift
done
((${#programs[@]})) || programs=(tempos-tv)
for p in "${programs[@]}"; do
    [[ " ${ALL_PROGRAMS[*]} " == *" $p "* ]] || die "unknown program $p (one of: ${ALL_PROGRAMS[*]})"
done

# Before the long set-up: a demo with nowhere to show its windows is no demo.
if [[ $xvfb == no && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    die "no display to show the programs on (DISPLAY is not set). Run it on a virtual display:
    xvfb-run -a scripts/demo.sh ${original_args[*]}
or let it start one itself:
    scripts/demo.sh --xvfb ${original_args[*]}"
fi

[[ $setup == yes ]] && bash scripts/setup.sh
build=${ZEV_BUILD_DIR:-build}
for p in console-sim "${programs[@]}"; do
    [[ -x "$build/bin/$p" ]] || die "$build/bin/$p is missing: run scripts/setup.sh"
done

started=()
stop_all() {
    local i pid
    # Newest first: the simulator ends its programs and its database before the display goes.
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        pid=${started[i]}
        kill -TERM "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    started=()
}
trap stop_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

start_xvfb() {
    command -v Xvfb >/dev/null || die "Xvfb missing (apt-get install xvfb)"
    local n=99
    while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
    # A session of its own, so that a Ctrl-C reaches the simulator first and the display
    # stays until the programs on it have ended.
    setsid Xvfb ":$n" -screen 0 "${1}x24" -nolisten tcp >/dev/null 2>&1 &
    started+=($!)
    local i
    for i in $(seq 100); do
        [[ -S /tmp/.X11-unix/X$n ]] && break
        kill -0 "${started[-1]}" 2>/dev/null || die "Xvfb :$n did not start"
        sleep 0.1
    done
    export DISPLAY=":$n"
    say "virtual display $DISPLAY (Xvfb pid ${started[-1]}); screenshot: import -display $DISPLAY -window root screen.png"
}
laid_out=no
((${#programs[@]} > 1)) && laid_out=yes
if [[ $xvfb == yes ]]; then
    if [[ $laid_out == yes ]]; then start_xvfb "$LAYOUT_SCREEN"; else start_xvfb "$SINGLE_SCREEN"; fi
fi

export ZEV_DISCOVERY_ADDRESS=127.0.0.1
discovery_port=${ZEV_DISCOVERY_PORT:-3334}
feed_port=${ZEV_FEED_PORT:-3335}
run=()
for p in "${programs[@]}"; do
    if [[ $laid_out == yes ]]; then run+=(--run "$build/bin/$p@${PLACE[$p]}"); else run+=(--run "$build/bin/$p"); fi
done

"$build/bin/console-sim" --demo --address 127.0.0.1 --discovery-port "$discovery_port" --feed-port "$feed_port" \
    "${run[@]}" "${sim_args[@]}" &
sim=$!
started+=("$sim")
say "console-sim pid $sim with ${programs[*]}; Ctrl-C ends the demo"
say "what the programs are doing, from another terminal: $build/bin/zevctl status --watch"
status=0
wait "$sim" || status=$?
started=("${started[@]:0:${#started[@]}-1}")
exit "$status"
