#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs the hive parser's for a bounded time on
# the seed corpus. Usage: run_fuzz.sh BUILD_DIR [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
seconds=${2:-20}

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$build"

# New inputs go to a corpus in the build tree; the seeds in the source tree stay as they are.
mkdir -p "$build/corpus" "$build/artifacts"
"$build/fuzz_registry_hive" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
  -dict="$here/registry.dict" -artifact_prefix="$build/artifacts/" -print_final_stats=1 \
  "$build/corpus" "$here/registry_corpus"
