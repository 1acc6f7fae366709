#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The settings reader's fuzz target for longer than the tests give it (10 s), its new inputs kept
# in the build tree's corpus. Usage: bench/fuzz_lecteur.sh [SECONDS]   (default 600)
set -euo pipefail
racine="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
duree="${1:-600}"
build="$racine/build"
[ -f "$build/CMakeCache.txt" ] ||
    cmake -S "$racine" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_codec_construction >/dev/null 2>&1 ||
    { echo "the fuzz target is not built here (clang with libFuzzer missing?)" >&2; exit 1; }
mkdir -p "$build/tests/fuzz/corpus"
exec "$build/tests/fuzz/fuzz_codec" -max_total_time="$duree" -print_final_stats=1 \
    -artifact_prefix="$build/tests/fuzz/" "$build/tests/fuzz/corpus" "$racine/tests/fuzz/graines"
