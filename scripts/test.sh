#!/usr/bin/env bash
# The project's test command: installs what it needs, builds, and runs every CTest suite
# against a private MariaDB server, headless and, where the machine allows it, with
# loopback as the only network (scripts/run-suite.sh).
#   ZEV_BUILD_DIR   build folder (default: build)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/setup.sh
exec bash scripts/run-suite.sh "${ZEV_BUILD_DIR:-build}"
