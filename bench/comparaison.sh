#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The clock beside the plainest Qt clock (bench/reference.cpp), in one run under Xvfb and
# openbox: each figure of both, and the clock's as a ratio to the reference's.
#   start-up      exec to the window mapped, median of the runs (bench/sonde.cpp watches)
#   shut-down     close request through the window manager to the process gone, median
#   CPU per hour  idle, every thread of the process, then with its own X server's CPU added
#                 (each program runs on an X server of its own), seconds shown and hidden
#   wake-ups      context switches of every thread (/proc/PID/task/*/status) per second
#   instructions  per second of running, whole process, under callgrind, at 48 and 200 pt
#   pixel lag     the face's change after the wall-clock second, its pixels read back by an X
#                 client (upper bound of the change's moment: the end of the read that saw it)
# Usage: bench/comparaison.sh [--court] [--duree S] [--lancements N] [--callgrind S] [--horloge EXE]
#   --duree S      idle measurement, each of seconds shown and hidden (default 120)
#   --lancements N start-ups of each program (default 21)
#   --callgrind S  seconds counted under callgrind, 0 to skip (default 30)
#   --court        --duree 20 --lancements 7 --callgrind 10
#   --horloge EXE  the clock's executable to measure (default: the one built in build/)
# Needs valgrind for the instruction counts. Builds what it needs in build/.
set -euo pipefail
racine="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
duree=120 lancements=21 callgrind=30 lecture=20 projet=""
while [ $# -gt 0 ]; do
    case "$1" in
    --court) duree=20 lancements=7 callgrind=10 lecture=10 ;;
    --duree) duree="$2"; shift ;;
    --lancements) lancements="$2"; shift ;;
    --callgrind) callgrind="$2"; shift ;;
    --horloge) projet="$(realpath "$2")"; shift ;;
    *) sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2 ;;
    esac
    shift
done
build="$racine/build"
[ -f "$build/CMakeCache.txt" ] ||
    cmake -S "$racine" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target horloge-orvo reference-qt sonde-fenetre >/dev/null
for outil in Xvfb openbox xdotool wmctrl; do
    command -v "$outil" >/dev/null || { echo "$outil is not installed" >&2; exit 1; }
done
if [ "$callgrind" != 0 ] && ! command -v valgrind >/dev/null; then
    echo "valgrind is not installed: no instruction counts" >&2
    callgrind=0
fi
projet="${projet:-$build/horloge-orvo}"
reference="$build/bench/reference-qt"
sonde="$build/bench/sonde-fenetre"
source "$racine/tests/e2e/lib.sh" "$projet"

# One settings record: scheme 0, the size in points, at the screen's corner, seconds shown or
# not, the alarm off.
record() { printf '0,%s,,0,%s,"00","00",0,0,0\r\n' "$1" "$2"; }

# serveur_x: the X server started last (the test library starts other processes after it).
serveur_x() {
    local pid
    for pid in "${PIDS[@]}"; do
        if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ]; then echo "$pid"; fi
    done | tail -n 1
}

# Each program gets an X server of its own, so the server's CPU is the program's share.
demarrer_x
ecran_projet="$DISPLAY" xvfb_projet="$(serveur_x)"
demarrer_x
ecran_reference="$DISPLAY" xvfb_reference="$(serveur_x)"

mediane() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'; }
# CPU time of every live thread of a process, ns; context switches of them all.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'; }
commutations() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(non)?voluntary_ctxt_switches/ { s += $2 } END { printf "%.0f\n", s }'
}

echo "start-up and shut-down: $lancements runs of each, one after the other" >&2
: >"$PRIVE/lancements.projet"
: >"$PRIVE/lancements.reference"
for _ in $(seq "$lancements"); do
    record 48 1 >"$TRAVAIL/config.cfg"
    (cd "$TRAVAIL" && DISPLAY="$ecran_projet" "$sonde" lancer 1500 "$projet") \
        >>"$PRIVE/lancements.projet"
    DISPLAY="$ecran_reference" "$sonde" lancer 1500 "$reference" >>"$PRIVE/lancements.reference"
done

# demarrer_paire SECONDES(1|0): starts both programs, each on its X server, and waits for their
# windows and the clock's first refit; sets PID_PROJET, PID_REFERENCE, FEN_PROJET, FEN_REFERENCE.
demarrer_paire() {
    record 48 "$1" >"$TRAVAIL/config.cfg"
    export DISPLAY="$ecran_projet"
    lancer_horloge
    PID_PROJET="$HORLOGE_PID"
    FEN_PROJET=$(attendre_fenetre '^Horloge Orvo')
    local option=()
    [ "$1" = 1 ] || option=(--sans-secondes)
    export DISPLAY="$ecran_reference"
    "$reference" "${option[@]}" &
    PID_REFERENCE=$!
    PIDS+=("$PID_REFERENCE")
    FEN_REFERENCE=$(attendre_fenetre '^Reference$')
    sleep 3
}

arreter_paire() {
    DISPLAY="$ecran_projet" wmctrl -i -c "$FEN_PROJET"
    DISPLAY="$ecran_reference" wmctrl -i -c "$FEN_REFERENCE"
    attendre_fin "$PID_PROJET" 10
    attendre_fin "$PID_REFERENCE" 10
}

# mesurer_repos NOM: CPU and switches of both programs and their servers over the idle time;
# writes NOM.projet and NOM.reference: "CPU_NS SERVEUR_NS COMMUTATIONS SECONDES".
mesurer_repos() {
    local debut fin a b c d e f
    debut=$(date +%s%N)
    a=$(cpu_ns "$PID_PROJET") b=$(cpu_ns "$xvfb_projet") c=$(commutations "$PID_PROJET")
    d=$(cpu_ns "$PID_REFERENCE") e=$(cpu_ns "$xvfb_reference") f=$(commutations "$PID_REFERENCE")
    sleep "$duree"
    fin=$(date +%s%N)
    local s
    s=$(awk -v n=$((fin - debut)) 'BEGIN { print n / 1e9 }')
    echo "$(($(cpu_ns "$PID_PROJET") - a)) $(($(cpu_ns "$xvfb_projet") - b))" \
        "$(($(commutations "$PID_PROJET") - c)) $s" >"$PRIVE/$1.projet"
    echo "$(($(cpu_ns "$PID_REFERENCE") - d)) $(($(cpu_ns "$xvfb_reference") - e))" \
        "$(($(commutations "$PID_REFERENCE") - f)) $s" >"$PRIVE/$1.reference"
}

echo "idle with seconds shown: $duree s, then the pixels read back for $lecture s" >&2
demarrer_paire 1
mesurer_repos secondes
DISPLAY="$ecran_projet" "$sonde" pixels "$FEN_PROJET" "$lecture" >"$PRIVE/pixels.projet" &
lecteur=$!
DISPLAY="$ecran_reference" "$sonde" pixels "$FEN_REFERENCE" "$lecture" >"$PRIVE/pixels.reference"
wait "$lecteur"
arreter_paire

echo "idle with seconds hidden: $duree s" >&2
demarrer_paire 0
mesurer_repos minutes
arreter_paire

# callgrind_par_seconde NOM POINTS PROGRAMME...: instructions per second of running, counted
# from the moment the window is up and settled; the program runs in a folder of its own.
callgrind_par_seconde() {
    local nom="$1" points="$2" dossier="$PRIVE/cg.$1" pid
    shift 2
    mkdir -p "$dossier"
    record "$points" 1 >"$dossier/config.cfg"
    (cd "$dossier" && exec valgrind --tool=callgrind --callgrind-out-file="$dossier/sortie" \
        "$@" >"$dossier/journal" 2>&1) &
    pid=$!
    PIDS+=("$pid")
    attendre 120 sh -c "xdotool search --onlyvisible --pid $pid | grep -q ." ||
        { echo "$nom: no window under callgrind" >&2; return 1; }
    sleep 8
    callgrind_control -z "$pid" >/dev/null 2>&1
    sleep "$callgrind"
    callgrind_control -d "$pid" >/dev/null 2>&1
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    awk -v s="$callgrind" '/^(summary|totals):/ { n = $2 } END { printf "%.0f\n", n / s }' \
        "$dossier"/sortie.* >"$PRIVE/instructions.$nom"
}

if [ "$callgrind" != 0 ]; then
    echo "instructions under callgrind: $callgrind s each, the four side by side" >&2
    DISPLAY="$ecran_projet" callgrind_par_seconde projet48 48 "$projet" &
    c1=$!
    DISPLAY="$ecran_reference" callgrind_par_seconde reference48 48 "$reference" 48 &
    c2=$!
    demarrer_x
    DISPLAY="$DISPLAY" callgrind_par_seconde projet200 200 "$projet" &
    c3=$!
    demarrer_x
    DISPLAY="$DISPLAY" callgrind_par_seconde reference200 200 "$reference" 200 &
    c4=$!
    wait "$c1" "$c2" "$c3" "$c4"
fi

# The table.
colonne() { cut -d' ' -f"$1" "$2" | mediane; }
par_heure() { awk -v n="$1" -v s="$2" 'BEGIN { printf "%.3f", n / 1e9 / s * 3600 }'; }
champs() { cat "$PRIVE/$1"; }
ligne() {
    local ratio="-"
    if [[ $2 =~ ^[0-9.]+$ && $3 =~ ^[0-9.]+$ ]]; then
        ratio=$(awk -v r="$2" -v p="$3" 'BEGIN { if (r > 0) printf "%.2fx", p / r; else print "-" }')
    fi
    printf '%-46s %12s %12s %8s   %s\n' "$1" "$2" "$3" "$ratio" "$4"
}
repos() { # NOM QUOI(processus|total|reveils)
    local cpu serveur comm s
    read -r cpu serveur comm s <"$PRIVE/$1"
    case "$2" in
    processus) par_heure "$cpu" "$s" ;;
    total) par_heure $((cpu + serveur)) "$s" ;;
    reveils) awk -v n="$comm" -v s="$s" 'BEGIN { printf "%.2f", n / s }' ;;
    esac
}
instructions() { [ -f "$PRIVE/instructions.$1" ] && cat "$PRIVE/instructions.$1" || echo "-"; }

echo
printf '%-46s %12s %12s %8s   %s\n' "figure" "bare Qt" "clock" "ratio" "goal"
ligne "exec to window mapped, median, ms" "$(colonne 1 "$PRIVE/lancements.reference")" \
    "$(colonne 1 "$PRIVE/lancements.projet")" "<= 1.1x"
ligne "instructions per second, seconds, 48 pt" "$(instructions reference48)" \
    "$(instructions projet48)" "<= 80k"
ligne "instructions per second, seconds, 200 pt" "$(instructions reference200)" \
    "$(instructions projet200)" "<= 150k"
ligne "CPU s per hour idle, seconds shown" "$(repos secondes.reference processus)" \
    "$(repos secondes.projet processus)" "<= 0.55"
ligne "  with its X server" "$(repos secondes.reference total)" \
    "$(repos secondes.projet total)" "<= 0.9"
ligne "CPU s per hour idle, seconds hidden" "$(repos minutes.reference processus)" \
    "$(repos minutes.projet processus)" "<= 0.25"
ligne "  with its X server" "$(repos minutes.reference total)" \
    "$(repos minutes.projet total)" ""
ligne "wake-ups per second, seconds shown" "$(repos secondes.reference reveils)" \
    "$(repos secondes.projet reveils)" "<= 1.2"
ligne "wake-ups per second, seconds hidden" "$(repos minutes.reference reveils)" \
    "$(repos minutes.projet reveils)" ""
read -r rm rx _ _ nr _ <"$PRIVE/pixels.reference"
read -r pm px _ _ np lp <"$PRIVE/pixels.projet"
# The reference's timer is not aligned on the second: its lag only shows where its phase fell.
ligne "face change after the second, median, ms" "($rm)" "$pm" "<= 2"
ligne "  largest, ms" "($rx)" "$px" "<= 4"
ligne "close to process gone, median, ms" "$(colonne 2 "$PRIVE/lancements.reference")" \
    "$(colonne 2 "$PRIVE/lancements.projet")" "<= 100"
echo
echo "Idle: $duree s each; start-ups: $lancements each; pixel changes seen: clock $np," \
    "reference $nr (a read takes $lp ms)."
