#!/usr/bin/env bash
# Installs what the build and the tests need (Debian 12 packages) and builds the project.
# Safe to run again: apt is skipped when everything is there, and the build is incremental.
#   ZEV_BUILD_DIR   build folder (default: build, under the repository root)
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

packages=(
    cmake g++ qt6-base-dev libqt6sql6-mysql
    qt6-svg-dev libwmf-dev libemf2svg-dev libuemf-dev fonts-urw-base35
    mariadb-server mariadb-client
    fonts-beteckna
    xvfb xauth imagemagick x11-utils
    dpkg-dev lintian
    clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
    echo "setup.sh: installing ${missing[*]}"
    sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        command -v sudo >/dev/null || { echo "setup.sh: run as root to install packages" >&2; exit 1; }
        sudo=(sudo)
    fi
    # The tests run their own server: keep the packaged one from being started on install.
    policy=/usr/sbin/policy-rc.d
    if [[ ! -e $policy ]]; then
        printf '#!/bin/sh\nexit 101\n' | "${sudo[@]}" tee "$policy" >/dev/null
        "${sudo[@]}" chmod +x "$policy"
        trap '"${sudo[@]}" rm -f "$policy"' EXIT
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
else
    echo "setup.sh: all packages present"
fi

build=${ZEV_BUILD_DIR:-build}
echo "setup.sh: building in $build"
cmake -S . -B "$build" -G "Unix Makefiles"
cmake --build "$build" -j2
