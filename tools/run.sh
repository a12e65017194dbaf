#!/usr/bin/env bash
# Sets up a fresh machine, builds the program and starts it; arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target velorin-ruru ruru
exec build/bin/velorin-ruru "$@"
