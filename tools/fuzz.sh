#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (seconds, default
# 60), starting from its committed corpus. New inputs go to a scratch folder, not the corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bash tools/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRURU_FUZZ=ON -DRURU_BENCH=OFF -DRURU_WERROR=ON
targets=$(cmake --build build-fuzz --target help | sed -n 's/^\([a-z0-9_]*_fuzzer\):.*/\1/p')
if [ -z "$targets" ]; then
  echo "fuzz: no fuzz targets"
  exit 0
fi
# shellcheck disable=SC2086
cmake --build build-fuzz -j "$(nproc)" --target $targets
export QT_QPA_PLATFORM=offscreen
for t in $targets; do
  name=${t%_fuzzer}
  corpus=$(find fuzz -type d -path "*/corpus/$name" | head -n 1)
  scratch=$(mktemp -d)
  echo "fuzz: $name for ${seconds}s"
  build-fuzz/bin/"$t" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix=build-fuzz/ "$scratch" ${corpus:+"$corpus"} 2>&1 | tail -n 3
  rm -rf "$scratch"
done
