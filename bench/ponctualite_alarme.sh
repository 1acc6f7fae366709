#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How soon after the first second of the armed minute the notice is on screen and its sound is
# heard. Runs the real clock under Xvfb, openbox and a private PulseAudio on a null sink, with its
# wall clock faked to cross 07:30:00 a few seconds after it starts, several times over; prints
# each run and the medians, in milliseconds after the minute boundary, and how far apart the sounds
# of the first two ticks come (one second, ideally).
# Usage: bench/ponctualite_alarme.sh [EXECUTABLE [RUNS]]
racine="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The clock runs in a folder of its own: a relative path is made absolute first.
set -- "$(realpath "${1:-$racine/build/horloge-orvo}")" "${2:-7}"
tours="$2"
source "$racine/tests/e2e/lib.sh" "$1"
demarrer_x
demarrer_pulse

# Watchers for the whole run, each writing the real time of what it sees, one per line: every
# window the window manager maps (a frame, once it is on screen), every new stream on the audio
# server, and every start of a sound on the null sink's monitor (the first 3 ms block with a
# sample away from the midpoint, after at least 0.1 s without one). They start well before the
# first boundary: a recorder that joins the null sink half a second before it gets its first
# data over a second late.
mkfifo "$PRIVE/x.fifo" "$PRIVE/son.fifo"
stdbuf -oL xev -root -event substructure >"$PRIVE/x.fifo" 2>/dev/null &
garder $!
while read -r ligne; do
    [[ $ligne == MapNotify* ]] && echo "$EPOCHREALTIME"
done <"$PRIVE/x.fifo" >"$PRIVE/fenetres.t" &
garder $!
# The moment the clock's stream reaches the audio server, which then schedules it on the sink.
dater_flux "$PRIVE/flux.t"
parec --latency-msec=5 -d test.monitor --raw --format=u8 --rate=11025 --channels=1 \
    >"$PRIVE/son.fifo" &
garder $!
stdbuf -oL od -An -v -tu1 -w32 <"$PRIVE/son.fifo" \
    | awk '{ f = 0; for (i = 1; i <= NF; i++) if ($i > 144 || $i < 112) f = 1; print f; fflush() }' \
    | {
        calme=100
        while read -r fort; do
            if [ "$fort" = 1 ]; then
                [ "$calme" -lt 35 ] || echo "$EPOCHREALTIME"
                calme=0
            else
                calme=$((calme + 1))
            fi
        done
    } >"$PRIVE/sons.t" &
garder $!
sleep 3

# apres FICHIER INSTANT: milliseconds from INSTANT (seconds) to the first time in FICHIER that is
# at most half a second before it, or "-".
apres() {
    awk -v b="$2" '$1 >= b - 0.5 { printf "%.1f", ($1 - b) * 1000; trouve = 1; exit }
        END { if (!trouve) print "-" }' "$1"
}

mediane() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

: >"$PRIVE/fenetre.ms"
: >"$PRIVE/son.ms"
: >"$PRIVE/son2.ms"
: >"$PRIVE/flux.ms"
: >"$PRIVE/ecart.ms"
for ((tour = 1; tour <= tours; tour++)); do
    printf '0,48,,0,0,"07","30",1,0,0\r\n' >"$TRAVAIL/config.cfg"
    fausser_heure 07:30:00 2
    lancer_horloge "${HEURE_FAUSSE[@]}"
    horloge=$(attendre_fenetre '^Alarme 07:30$')
    jusqua $(((FRONTIERE + 1) * 1000000000 + 500000000))
    fermer "$horloge"

    f=$(apres "$PRIVE/fenetres.t" "$FRONTIERE")
    p=$(apres "$PRIVE/flux.t" "$FRONTIERE")
    s=$(apres "$PRIVE/sons.t" "$FRONTIERE")
    s2=$(apres "$PRIVE/sons.t" "$((FRONTIERE + 1))")
    ecart=-
    [ "$s" = - ] || [ "$s2" = - ] || ecart=$(awk -v a="$s" -v b="$s2" 'BEGIN { printf "%.1f", 1000 + b - a }')
    echo "tour $tour: notice affichée à $f ms, flux au serveur à $p ms, son à $s ms;" \
        "au tic suivant son à $s2 ms, $ecart ms après le premier"
    [ "$f" = - ] || echo "$f" >>"$PRIVE/fenetre.ms"
    [ "$p" = - ] || echo "$p" >>"$PRIVE/flux.ms"
    [ "$s" = - ] || echo "$s" >>"$PRIVE/son.ms"
    [ "$s2" = - ] || echo "$s2" >>"$PRIVE/son2.ms"
    [ "$ecart" = - ] || echo "$ecart" >>"$PRIVE/ecart.ms"
    sleep 1
done
echo "médianes sur $tours tours: notice $(mediane <"$PRIVE/fenetre.ms") ms," \
    "flux au serveur $(mediane <"$PRIVE/flux.ms") ms, son $(mediane <"$PRIVE/son.ms") ms," \
    "son du tic suivant $(mediane <"$PRIVE/son2.ms") ms," \
    "écart entre les deux sons $(mediane <"$PRIVE/ecart.ms") ms"
