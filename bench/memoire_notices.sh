#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whether the clock's memory stays flat while alarm notices come and go: NOTICES notices shown,
# painted and acknowledged one after another, then PANELS openings of the settings panel, on a
# private X server with openbox and the real style, sounds going to a private audio server. Prints the resident memory as it goes, and its
# growth since the tenth of each. With "massif" last, runs the same under valgrind's massif and
# prints the heap at its peak and at the end.
# Usage: bench/memoire_notices.sh [NOTICES [PANELS [massif]]]   (defaults 300, 100)
set -euo pipefail
racine="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
notices="${1:-300}"
panneaux="${2:-100}"
build="$racine/build"
[ -f "$build/CMakeCache.txt" ] ||
    cmake -S "$racine" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target memoire-notices horloge-orvo >/dev/null
source "$racine/tests/e2e/lib.sh" "$build/horloge-orvo"
demarrer_x
demarrer_pulse

if [ "${3:-}" = massif ]; then
    sortie="$build/bench/memoire-notices.massif"
    valgrind --tool=massif --massif-out-file="$sortie" \
        "$build/bench/memoire-notices" "$notices" "$panneaux"
    # The heap over the run, then the allocation trees of the last detailed snapshot.
    ms_print "$sortie" >"$sortie.txt"
    sed -n '1,40p' "$sortie.txt"
    derniere=$(grep -n 'of the heap' "$sortie.txt" | tail -n 1 | cut -d: -f1)
    sed -n "$((derniere - 4)),$((derniere + 60))p" "$sortie.txt"
    echo "(all of it: $sortie.txt)"
else
    "$build/bench/memoire-notices" "$notices" "$panneaux"
fi
