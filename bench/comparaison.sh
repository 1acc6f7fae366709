#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The clock beside the plainest Qt clock (bench/reference.cpp) and the classic X clock
# (xclock -digital -update 1, from x11-apps, in the same font and size, showing HH:MM:SS), in one
# run under Xvfb and openbox: each figure of the three, and the clock's as a ratio to the Qt
# reference's and to xclock's.
#   start-up      exec to the window mapped, median of the runs (bench/sonde.cpp watches)
#   shut-down     close request through the window manager to the process gone, median
#   CPU per hour  idle, every thread of the process, then with its own X server's CPU added
#                 (each program runs on an X server of its own), seconds shown and hidden at
#                 48 pt, seconds shown at 200 pt; measured after a first minute of running, when
#                 the clock has drawn every seconds digit once (as over a day)
#   wake-ups      context switches of every thread (/proc/PID/task/*/status) per second
#   instructions  per tick (a second), whole process, under callgrind, at 48 and 200 pt, seconds
#                 shown: over the first minute after the window maps, and in the steady state,
#                 from second 1 to second 59 of a later minute, once every seconds digit has been
#                 drawn (no minute changes meanwhile: over a day each place's digits are drawn
#                 once, then only copied)
#   pixel lag     the face's change after the wall-clock second, its pixels read back by an X
#                 client (upper bound of the change's moment: the end of the read that saw it)
#   floor         beside the idle rows with seconds shown, the least any Qt clock on X11 costs
#                 (bench/plancher.cpp: a shown Qt window that asks its X server for one copy a
#                 second and does nothing else), with its X server, and as a ratio to xclock
# Usage: bench/comparaison.sh [--court] [--duree S] [--lancements N] [--callgrind 0] [--horloge EXE]
#   --duree S      idle measurement, each of its three phases (default 120)
#   --lancements N start-ups of each program (default 21)
#   --callgrind 0  no instruction counts (each count takes about three minutes)
#   --court        --duree 20 --lancements 7
#   --horloge EXE  the clock's executable to measure (default: the one built in build/)
# Needs valgrind for the instruction counts and xclock (x11-apps) for its column. Builds what it
# needs in build/.
set -euo pipefail
racine="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
duree=120 lancements=21 callgrind=1 lecture=20 projet=""
while [ $# -gt 0 ]; do
    case "$1" in
    --court) duree=20 lancements=7 lecture=10 ;;
    --duree) duree="$2"; shift ;;
    --lancements) lancements="$2"; shift ;;
    --callgrind) callgrind="$2"; shift ;;
    --horloge) projet="$(realpath "$2")"; shift ;;
    *) sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2 ;;
    esac
    shift
done
build="$racine/build"
# Configured again each time: a build folder made before a target of this script was added
# knows no rule for it.
genre=()
[ -f "$build/CMakeCache.txt" ] || genre=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
cmake -S "$racine" -B "$build" "${genre[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target horloge-orvo reference-qt plancher-qt sonde-fenetre >/dev/null
for outil in Xvfb openbox xdotool wmctrl; do
    command -v "$outil" >/dev/null || { echo "$outil is not installed" >&2; exit 1; }
done
if [ "$callgrind" != 0 ] && ! command -v valgrind >/dev/null; then
    echo "valgrind is not installed: no instruction counts" >&2
    callgrind=0
fi
classique=$(command -v xclock || true)
[ -n "$classique" ] || echo "xclock is not installed (x11-apps): no column for it" >&2
projet="${projet:-$build/horloge-orvo}"
reference="$build/bench/reference-qt"
plancher="$build/bench/plancher-qt"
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
demarrer_x
ecran_xclock="$DISPLAY" xvfb_xclock="$(serveur_x)"
demarrer_x
ecran_plancher="$DISPLAY" xvfb_plancher="$(serveur_x)"

# xclock_commande POINTS SECONDES(1|0): xclock as the clock shows its face, the same font at the
# same pixel size (96 dpi), the same text.
xclock_commande() {
    local pixels format='%H:%M:%S' periode=1
    pixels=$(awk -v p="$1" 'BEGIN { printf "%d", p * 96 / 72 + 0.5 }')
    [ "$2" = 1 ] || { format='%H:%M' periode=60; }
    XCLOCK=("$classique" -digital -update "$periode" -strftime "$format" -face "Arial:pixelsize=$pixels")
}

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

# demarrer_tous POINTS SECONDES(1|0): starts the three programs, each on its X server, and waits
# for their windows and the clock's first refit; sets PID_* and FEN_* (PROJET, REFERENCE, XCLOCK).
demarrer_tous() {
    record "$1" "$2" >"$TRAVAIL/config.cfg"
    export DISPLAY="$ecran_projet"
    lancer_horloge
    PID_PROJET="$HORLOGE_PID"
    FEN_PROJET=$(attendre_fenetre '^Horloge Orvo')
    local option=()
    [ "$2" = 1 ] || option=(--sans-secondes)
    export DISPLAY="$ecran_reference"
    "$reference" "$1" "${option[@]}" &
    PID_REFERENCE=$!
    garder "$PID_REFERENCE"
    FEN_REFERENCE=$(attendre_fenetre '^Reference$')
    PID_PLANCHER=""
    if [ "$2" = 1 ]; then
        export DISPLAY="$ecran_plancher"
        "$plancher" "$1" &
        PID_PLANCHER=$!
        garder "$PID_PLANCHER"
        attendre_fenetre '^Plancher$' >/dev/null
    fi
    PID_XCLOCK="" FEN_XCLOCK=""
    if [ -n "$classique" ]; then
        export DISPLAY="$ecran_xclock"
        xclock_commande "$1" "$2"
        "${XCLOCK[@]}" &
        PID_XCLOCK=$!
        garder "$PID_XCLOCK"
        attendre 20 sh -c "xdotool search --onlyvisible --class '^XClock$' | grep -q ." ||
            echec "no xclock window"
        FEN_XCLOCK=$(xdotool search --onlyvisible --class '^XClock$' | head -n 1)
    fi
    sleep 65
}

arreter_tous() {
    DISPLAY="$ecran_projet" wmctrl -i -c "$FEN_PROJET"
    DISPLAY="$ecran_reference" wmctrl -i -c "$FEN_REFERENCE"
    [ -z "$PID_XCLOCK" ] || signaler TERM "$PID_XCLOCK"
    [ -z "$PID_PLANCHER" ] || signaler TERM "$PID_PLANCHER"
    attendre_fin "$PID_PROJET" 10
    attendre_fin "$PID_REFERENCE" 10
    [ -z "$PID_XCLOCK" ] || attendre_fin "$PID_XCLOCK" 10
    [ -z "$PID_PLANCHER" ] || attendre_fin "$PID_PLANCHER" 10
}

# mesurer_repos NOM: CPU and switches of the programs and their servers over the idle time;
# writes NOM.projet, NOM.reference and NOM.xclock: "CPU_NS SERVEUR_NS COMMUTATIONS SECONDES".
mesurer_repos() {
    local debut fin s qui pid xvfb
    declare -A cpu serveur comm
    local -A pids=([projet]="$PID_PROJET" [reference]="$PID_REFERENCE" [xclock]="$PID_XCLOCK"
        [plancher]="$PID_PLANCHER")
    local -A xvfbs=([projet]="$xvfb_projet" [reference]="$xvfb_reference" [xclock]="$xvfb_xclock"
        [plancher]="$xvfb_plancher")
    debut=$(date +%s%N)
    for qui in "${!pids[@]}"; do
        [ -n "${pids[$qui]}" ] || continue
        cpu[$qui]=$(cpu_ns "${pids[$qui]}") serveur[$qui]=$(cpu_ns "${xvfbs[$qui]}")
        comm[$qui]=$(commutations "${pids[$qui]}")
    done
    sleep "$duree"
    fin=$(date +%s%N)
    s=$(awk -v n=$((fin - debut)) 'BEGIN { print n / 1e9 }')
    for qui in "${!pids[@]}"; do
        pid="${pids[$qui]}" xvfb="${xvfbs[$qui]}"
        [ -n "$pid" ] || continue
        echo "$(($(cpu_ns "$pid") - cpu[$qui])) $(($(cpu_ns "$xvfb") - serveur[$qui]))" \
            "$(($(commutations "$pid") - comm[$qui])) $s" >"$PRIVE/$1.$qui"
    done
}

echo "idle with seconds shown, 48 pt: $duree s, then the pixels read back for $lecture s" >&2
demarrer_tous 48 1
mesurer_repos secondes
DISPLAY="$ecran_projet" "$sonde" pixels "$FEN_PROJET" "$lecture" >"$PRIVE/pixels.projet" &
lecteurs=($!)
if [ -n "$FEN_XCLOCK" ]; then
    DISPLAY="$ecran_xclock" "$sonde" pixels "$FEN_XCLOCK" "$lecture" >"$PRIVE/pixels.xclock" &
    lecteurs+=($!)
fi
DISPLAY="$ecran_reference" "$sonde" pixels "$FEN_REFERENCE" "$lecture" >"$PRIVE/pixels.reference"
wait "${lecteurs[@]}"
arreter_tous

echo "idle with seconds hidden, 48 pt: $duree s" >&2
demarrer_tous 48 0
mesurer_repos minutes
arreter_tous

echo "idle with seconds shown, 200 pt: $duree s" >&2
demarrer_tous 200 1
mesurer_repos secondes200
arreter_tous

# attendre_seconde S: sleeps until S seconds (a fraction) past the wall clock's next minute.
attendre_seconde() {
    local maintenant
    maintenant=$(date +%s.%N)
    sleep "$(awk -v t="$maintenant" -v s="$1" 'BEGIN { r = s - (t % 60); if (r < 0.3) r += 60; print r }')"
}

# callgrind_par_tic NOM POINTS PROGRAMME...: instructions per second of running, seconds shown,
# from the moment the window is up: the first minute, then from second 1 to second 59 of the
# minute that follows it (every seconds digit has been drawn by then, and no minute changes
# meanwhile); writes "PREMIERE_MINUTE REGIME" to instructions.NOM. The program runs in a folder
# of its own; its window is found by its class (xclock sets no _NET_WM_PID).
callgrind_par_tic() {
    local nom="$1" points="$2" dossier="$PRIVE/cg.$1" pid
    shift 2
    mkdir -p "$dossier"
    record "$points" 1 >"$dossier/config.cfg"
    (cd "$dossier" && exec valgrind --tool=callgrind --callgrind-out-file="$dossier/sortie" \
        "$@" >"$dossier/journal" 2>&1) &
    pid=$!
    garder "$pid"
    local recherche="--pid $pid"
    [[ $nom != xclock* ]] || recherche="--class ^XClock$"
    attendre 180 sh -c "xdotool search --onlyvisible $recherche | grep -q ." ||
        { echo "$nom: no window under callgrind" >&2; return 1; }
    callgrind_control -z "$pid" >/dev/null 2>&1
    sleep 60
    callgrind_control -d "$pid" >/dev/null 2>&1
    attendre_seconde 0.5
    callgrind_control -z "$pid" >/dev/null 2>&1
    sleep 58
    callgrind_control -d "$pid" >/dev/null 2>&1
    signaler TERM "$pid"
    wait "$pid" 2>/dev/null || true
    local premiere regime
    premiere=$(awk '/^(summary|totals):/ { n = $2 } END { printf "%.0f", n / 60 }' "$dossier/sortie.1")
    regime=$(awk '/^(summary|totals):/ { n = $2 } END { printf "%.0f", n / 58 }' "$dossier/sortie.2")
    echo "$premiere $regime" >"$PRIVE/instructions.$nom"
}

if [ "$callgrind" != 0 ]; then
    echo "instructions under callgrind: the first minute and 58 s of steady state, the six" \
        "side by side" >&2
    comptes=()
    for points in 48 200; do
        demarrer_x
        DISPLAY="$DISPLAY" callgrind_par_tic "projet$points" "$points" "$projet" &
        comptes+=($!)
        demarrer_x
        DISPLAY="$DISPLAY" callgrind_par_tic "reference$points" "$points" "$reference" "$points" &
        comptes+=($!)
        if [ -n "$classique" ]; then
            demarrer_x
            xclock_commande "$points" 1
            DISPLAY="$DISPLAY" callgrind_par_tic "xclock$points" "$points" "${XCLOCK[@]}" &
            comptes+=($!)
        fi
    done
    wait "${comptes[@]}"
fi

# The table.
colonne() { cut -d' ' -f"$1" "$2" | mediane; }
par_heure() { awk -v n="$1" -v s="$2" 'BEGIN { printf "%.3f", n / 1e9 / s * 3600 }'; }
rapport() { # CLOCK OTHER: the clock's figure over the other's
    if [[ $1 =~ ^[0-9.]+$ && $2 =~ ^[0-9.]+$ ]]; then
        awk -v p="$1" -v r="$2" 'BEGIN { if (r > 0) printf "%.2fx", p / r; else print "-" }'
    else
        echo "-"
    fi
}
ligne() { # FIGURE QT XCLOCK CLOCK GOAL
    printf '%-44s %11s %11s %11s %8s %8s   %s\n' "$1" "$2" "$3" "$4" "$(rapport "$4" "$2")" \
        "$(rapport "$4" "$3")" "$5"
}
repos() { # NOM QUOI(processus|serveur|total|reveils)
    local cpu serveur comm s
    [ -f "$PRIVE/$1" ] || { echo "-"; return; }
    read -r cpu serveur comm s <"$PRIVE/$1"
    case "$2" in
    processus) par_heure "$cpu" "$s" ;;
    serveur) par_heure "$serveur" "$s" ;;
    total) par_heure $((cpu + serveur)) "$s" ;;
    reveils) awk -v n="$comm" -v s="$s" 'BEGIN { printf "%.2f", n / s }' ;;
    esac
}
instructions() { # NOM CHAMP(1 first minute, 2 steady state)
    [ -f "$PRIVE/instructions.$1" ] && cut -d' ' -f"$2" "$PRIVE/instructions.$1" || echo "-"
}
trois() { # FIGURE GOAL COMMAND ARGS...: the command run with NOM.reference, NOM.xclock, NOM.projet
    local figure="$1" objectif="$2" commande="$3" nom="$4"
    shift 4
    ligne "$figure" "$($commande "$nom.reference" "$@")" "$($commande "$nom.xclock" "$@")" \
        "$($commande "$nom.projet" "$@")" "$objectif"
}
instructions_trois() { # FIGURE GOAL POINTS CHAMP
    ligne "$1" "$(instructions "reference$3" "$4")" "$(instructions "xclock$3" "$4")" \
        "$(instructions "projet$3" "$4")" "$2"
}

texte_plancher() { # NOM: the floor's CPU per hour with its X server, and as a ratio to xclock's
    local total
    total=$(repos "$1.plancher" total)
    echo "$total s/h, $(rapport "$total" "$(repos "$1.xclock" total)") xclock"
}

echo
printf '%-44s %11s %11s %11s %8s %8s   %s\n' "figure" "bare Qt" "xclock" "clock" "/Qt" "/xclock" \
    "goal"
ligne "exec to window mapped, median, ms" "$(colonne 1 "$PRIVE/lancements.reference")" "-" \
    "$(colonne 1 "$PRIVE/lancements.projet")" "<= 1.15x Qt"
instructions_trois "instructions per tick, 48 pt, first minute" "" 48 1
instructions_trois "  steady state" "<= 15k" 48 2
instructions_trois "instructions per tick, 200 pt, first minute" "" 200 1
instructions_trois "  steady state" "<= 15k" 200 2
trois "CPU s per hour idle, seconds shown, 48 pt" "" repos secondes processus
trois "  with its X server" "<= 0.8x xclock" repos secondes total
trois "CPU s per hour idle, seconds hidden, 48 pt" "" repos minutes processus
trois "  with its X server" "" repos minutes total
trois "CPU s per hour idle, seconds shown, 200 pt" "" repos secondes200 processus
trois "  with its X server" "<= 0.8x xclock" repos secondes200 total
trois "  its X server alone" "<= 1x xclock" repos secondes200 serveur
trois "wake-ups per second, seconds shown, 48 pt" "" repos secondes reveils
trois "wake-ups per second, seconds hidden, 48 pt" "" repos minutes reveils
trois "wake-ups per second, seconds shown, 200 pt" "1.00" repos secondes200 reveils
read -r rm rx _ _ nr _ <"$PRIVE/pixels.reference"
read -r pm px _ _ np lp <"$PRIVE/pixels.projet"
xm="-" xx="-" nx="-"
[ ! -f "$PRIVE/pixels.xclock" ] || read -r xm xx _ _ nx _ <"$PRIVE/pixels.xclock"
# The reference's timer is not aligned on the second: its lag only shows where its phase fell.
ligne "face change after the second, median, ms" "($rm)" "$xm" "$pm" "<= 2"
ligne "  largest, ms" "($rx)" "$xx" "$px" "<= 4"
ligne "close to process gone, median, ms" "$(colonne 2 "$PRIVE/lancements.reference")" "-" \
    "$(colonne 2 "$PRIVE/lancements.projet")" "<= 100"
echo
echo "Floor, with its X server (bench/plancher.cpp: one X copy a second and nothing else): 48 pt" \
    "$(texte_plancher secondes), 200 pt $(texte_plancher secondes200)."
echo "Idle: $duree s each; start-ups: $lancements each; pixel changes seen: clock $np," \
    "xclock $nx, reference $nr (a read takes $lp ms)."
