#!/usr/bin/env bash
# Builds what the Debian package holds and makes the package with CPack; prints its path.
#   scripts/package.sh
#   ZEV_BUILD_DIR   build folder (default: build); the package goes into its package/ folder
# Needs the build's packages and dpkg-dev (scripts/setup.sh installs them).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

command -v dpkg-shlibdeps >/dev/null || { echo "package.sh: dpkg-shlibdeps missing (apt-get install dpkg-dev)" >&2; exit 1; }
build=${ZEV_BUILD_DIR:-build}
cmake -S . -B "$build" -G "Unix Makefiles" >/dev/null
cmake --build "$build" -j2 --target zev_package_files >&2
out=$(cd "$build" && cpack -G DEB -B "$PWD/package")
deb=$(sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' <<<"$out")
[[ -n "$deb" && -f "$deb" ]] || { echo "$out" >&2; echo "package.sh: cpack made no package" >&2; exit 1; }
echo "$deb"
