#!/usr/bin/env bash
# Builds the Debian package from the normal build (tools/test.sh makes it) into build/packages/
# and checks it with lintian, which must report no errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --build build -j "$(nproc)"
rm -rf build/packages
cpack -G DEB --config build/CPackConfig.cmake -B build/packages
deb=$(ls build/packages/velorin-ruru_*.deb)
lintian --fail-on error "$deb"
echo "package: $deb"
