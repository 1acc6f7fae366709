#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How much an audio server that hangs delays the clock's face during the alarm minute: the real
# clock under Xvfb and openbox, seconds shown, its wall clock faked to enter 07:30 a few seconds
# after it starts, its window's pixels read back as fast as the X server answers for SECONDS of
# the minute. Printed per case: the face changes seen, the longest time between two of them (a
# tick a second: 1000 ms plus whatever held a tick back) and the largest lag of a change after
# its wall-clock second, in ms; then how long SIGTERM, sent while the server still hangs, takes to
# end the program (its shut-down save included), in ms.
# Cases: a private PulseAudio that answers (the reference), a socket that accepts and never
# answers, a PulseAudio stopped (SIGSTOP) before the minute, and one stopped 3 s into it.
# Usage: bench/serveur_audio_bloque.sh [EXECUTABLE [SECONDS]]   (default build/horloge-orvo, 20)
# (each case runs as a process of its own: bench/serveur_audio_bloque.sh EXECUTABLE SECONDS CASE)
set -euo pipefail
racine="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$racine/build"
executable="$(realpath "${1:-$build/horloge-orvo}")"
duree="${2:-20}"
sonde="$build/bench/sonde-fenetre"

# un_cas CASE: one run of the clock against that audio server; prints one line.
un_cas() {
    source "$racine/tests/e2e/lib.sh" "$executable"
    demarrer_x
    case "$1" in
    muet)
        serveur_audio_muet
        ;;
    *)
        demarrer_pulse
        serveur=${PIDS[-1]}
        ;;
    esac
    [ "$1" != arrete-avant ] || signaler STOP "$serveur"
    printf '0,48,,0,1,"07","30",1,0,0\r\n' >"$TRAVAIL/config.cfg"
    fausser_heure 07:30:00 3
    lancer_horloge "${HEURE_FAUSSE[@]}"
    horloge=$(attendre_fenetre '^Alarme 07:30$')
    jusqua $((FRONTIERE * 1000000000 - 500000000))
    if [ "$1" = arrete-pendant ]; then
        (sleep 3 && signaler STOP "$serveur") &
    fi
    mesure=$("$sonde" ecarts "$horloge" "$duree")
    read -r changements ecart retard <<<"$mesure"
    local debut etat
    debut=$(date +%s%N)
    signaler TERM "$HORLOGE_PID"
    while vivant "$HORLOGE_PID"; do :; done
    arret=$((($(date +%s%N) - debut) / 1000000))
    [ -z "${serveur:-}" ] || signaler CONT "$serveur"
    attendre_fin_normale "$HORLOGE_PID"
    printf '%-34s %8s %16s %14s %14s\n' "$1" "$changements" "$ecart" "$retard" "$arret"
}

if [ -n "${3:-}" ]; then
    un_cas "$3"
    exit
fi
cmake --build "$build" -j8 --target sonde-fenetre horloge-orvo >/dev/null
printf '%-34s %8s %16s %14s %14s\n' "audio server" "changes" "longest gap ms" "max lag ms" \
    "SIGTERM ms"
for cas in repond muet arrete-avant arrete-pendant; do
    bash "${BASH_SOURCE[0]}" "$executable" "$duree" "$cas"
done
