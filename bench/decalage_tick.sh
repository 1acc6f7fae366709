#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How long after each wall-clock second boundary the clock's face changes.
# Usage: bench/decalage_tick.sh [SECONDS]   (default 20; builds what it needs in build/)
#  1. In the program: the clock window's ticks on the offscreen platform, beside plain 1000 ms
#     timers started at arbitrary moments.
#  2. From outside: the real executable under Xvfb with openbox, its window's pixels polled.
set -euo pipefail
racine="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
duree="${1:-20}"
build="$racine/build"
[ -f "$build/CMakeCache.txt" ] ||
    cmake -S "$racine" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target decalage-tick horloge-orvo >/dev/null

echo "== 1. In the program"
"$build/bench/decalage-tick" "$duree" 2>"$build/bench/decalage-tick.log" ||
    { cat "$build/bench/decalage-tick.log" >&2; exit 1; }

echo
echo "== 2. From outside: first pixel poll that sees the face change"
for outil in Xvfb openbox xwd xdotool; do
    command -v "$outil" >/dev/null || { echo "skipped: $outil is not installed"; exit 0; }
done
source "$racine/tests/e2e/lib.sh" "$build/horloge-orvo"
demarrer_x
printf '0,48,,0,1,"00","00",0,0,0\r\n' >"$TRAVAIL/config.cfg" # seconds shown
lancer_horloge
id=$(attendre_fenetre '^Horloge Orvo')
sleep 1.5 # past the first refit

# Each change is seen by the first capture that ends after it: the end of that capture bounds
# the lag from above, the end of the capture before from below (negative: before the boundary),
# both in ms from the boundary of the second the change was seen in.
precedente="" fin_precedente=0 periodes=()
: >"$PRIVE/vus"
limite=$(($(date +%s) + duree))
while [ "$(date +%s)" -lt "$limite" ]; do
    image=$(xwd -id "$id" -silent | md5sum)
    maintenant=$(date +%s%N)
    if [ -n "$precedente" ] && [ "$image" != "$precedente" ]; then
        seconde=$((maintenant / 1000000000 * 1000))
        echo "$((fin_precedente / 1000000 - seconde)) $((maintenant / 1000000 - seconde))" >>"$PRIVE/vus"
    fi
    [ "$fin_precedente" -eq 0 ] || periodes+=($(((maintenant - fin_precedente) / 1000000)))
    precedente="$image" fin_precedente="$maintenant"
done
mediane() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'; }
printf 'changes seen: %d, poll period median %s ms\n' "$(wc -l <"$PRIVE/vus")" \
    "$(printf '%s\n' "${periodes[@]}" | mediane)"
printf 'lag lower bound, ms: median %s, max %s\n' "$(cut -d' ' -f1 "$PRIVE/vus" | mediane)" \
    "$(cut -d' ' -f1 "$PRIVE/vus" | sort -n | tail -n 1)"
printf 'lag upper bound, ms: median %s, max %s\n' "$(cut -d' ' -f2 "$PRIVE/vus" | mediane)" \
    "$(cut -d' ' -f2 "$PRIVE/vus" | sort -n | tail -n 1)"
