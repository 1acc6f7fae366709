#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up only, the clock beside the plainest Qt clock (bench/reference.cpp), in one run under
# Xvfb and openbox:
#   exec → mapped   median and quartiles of the runs, alternating the two programs
#                   (bench/sonde.cpp watches), and the clock's as a ratio to the reference's
#   instructions    counted under callgrind from the exec to the first map request
#                   (xcb_map_window), each program once
# The clock starts from the record bench/comparaison.sh uses (48 pt, seconds shown, the alarm
# off), or from "07:30 armed" with --alarme.
# Usage: bench/demarrage.sh [--lancements N] [--sans-callgrind] [--alarme] [--horloge EXE]
set -euo pipefail
racine="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
lancements=21 callgrind=1 projet="" enregistrement='0,48,,0,1,"00","00",0,0,0'
while [ $# -gt 0 ]; do
    case "$1" in
    --lancements) lancements="$2"; shift ;;
    --sans-callgrind) callgrind=0 ;;
    --alarme) enregistrement='0,48,,0,1,"07","30",1,0,0' ;;
    --horloge) projet="$(realpath "$2")"; shift ;;
    *) sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2 ;;
    esac
    shift
done
build="$racine/build"
[ -f "$build/CMakeCache.txt" ] ||
    cmake -S "$racine" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j8 --target horloge-orvo reference-qt sonde-fenetre >/dev/null
projet="${projet:-$build/horloge-orvo}"
reference="$build/bench/reference-qt"
sonde="$build/bench/sonde-fenetre"
source "$racine/tests/e2e/lib.sh" "$projet"
# A desktop's runtime directory is a memory file system (/run/user/UID): the lock's sync costs
# nothing there, as it does not here.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    XDG_RUNTIME_DIR=$(mktemp -d -p /dev/shm)
    trap 'rm -rf "$XDG_RUNTIME_DIR"; nettoyer' EXIT
fi
demarrer_x

echo "exec → mapped: $lancements runs of each, alternating" >&2
for _ in $(seq "$lancements"); do
    printf '%s\r\n' "$enregistrement" >"$TRAVAIL/config.cfg"
    (cd "$TRAVAIL" && "$sonde" lancer 300 "$projet") | awk '{ print $1 }' >>"$PRIVE/projet"
    "$sonde" lancer 300 "$reference" | awk '{ print $1 }' >>"$PRIVE/reference"
done
quartiles() {
    sort -g "$1" | awk '{ v[NR] = $1 } END { printf "%.1f %.1f %.1f\n", v[int((NR + 3) / 4)], v[int((NR + 1) / 2)], v[int((3 * NR + 1) / 4)] }'
}
read -r p1 pm p3 < <(quartiles "$PRIVE/projet")
read -r r1 rm r3 < <(quartiles "$PRIVE/reference")
printf '%-26s %12s %12s %8s\n' "" clock "bare Qt" ratio
printf '%-26s %12s %12s %8s\n' "exec → mapped, median ms" "$pm" "$rm" \
    "$(awk -v a="$pm" -v b="$rm" 'BEGIN { printf "%.2f", a / b }')"
printf '%-26s %12s %12s\n' "  quartiles ms" "$p1–$p3" "$r1–$r3"

[ "$callgrind" = 1 ] && command -v valgrind >/dev/null || exit 0
# instructions PROGRAMME: Ir from the exec to the first map request, read from the dump taken
# just before it; the program is ended once that dump is written.
instructions() {
    local sortie="$PRIVE/callgrind.$1" pid
    rm -f "$sortie".*
    (cd "$TRAVAIL" && exec valgrind --tool=callgrind --dump-before=xcb_map_window \
        --callgrind-out-file="$sortie.%p" "$2" >/dev/null 2>&1) &
    pid=$!
    garder "$pid"
    attendre 120 sh -c "ls '$sortie'.* | grep -q '\.[0-9]*\.1\$'" || echec "pas de vidage pour $1"
    signaler TERM "$pid" || true
    wait "$pid" 2>/dev/null || true
    awk '/^summary:/ { print $2 }' "$(ls "$sortie".*.1 | head -n 1)"
}
printf '%s\r\n' "$enregistrement" >"$TRAVAIL/config.cfg"
ip=$(instructions projet "$projet")
ir=$(instructions reference "$reference")
printf '%-26s %12s %12s %8s\n' "instructions to the map" "$ip" "$ir" \
    "$(awk -v a="$ip" -v b="$ir" 'BEGIN { printf "%.2f", a / b }')"
