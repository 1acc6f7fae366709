#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How often the clock wakes up before its alarm, during the alarm minute, and after OK: the real
# clock under Xvfb, openbox and a private PulseAudio on a null sink, its wall clock faked to cross
# 07:30:00 a few seconds after it starts (its timers run on the true clock). Wake-ups are the
# context switches, voluntary and not, over SECONDS-long windows: of the main thread and of all
# threads, per second, with the streams open on the audio server at the end of each window.
# Windows: just before the minute, during it, from 30 s after OK, and from 5 min after OK.
# Usage: bench/reveils_apres_alarme.sh [EXECUTABLE [SECONDS]]   (default 10)
racine="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
set -- "${1:-$racine/build/horloge-orvo}" "${2:-10}"
duree="$2"
source "$racine/tests/e2e/lib.sh" "$1"
demarrer_x
demarrer_pulse

printf '0,48,,0,0,"07","30",1,0,0\r\n' >"$TRAVAIL/config.cfg"
fausser_heure "$(date -d "2026-12-22 07:30:00 $((duree + 5)) seconds ago" +%T)" 2
lancer_horloge "${HEURE_FAUSSE[@]}"
attendre_fenetre '^Alarme 07:30$' >/dev/null

# commutations FILE...: the sum of the context switches in those status files.
commutations() {
    awk '/^(non)?voluntary_ctxt_switches/ { s += $2 } END { print s }' "$@"
}
# fenetre_de_mesure LABEL: counts over the next SECONDS seconds and prints one line.
fenetre_de_mesure() {
    local principal_avant tous_avant principal tous
    principal_avant=$(commutations /proc/"$HORLOGE_PID"/task/"$HORLOGE_PID"/status)
    tous_avant=$(commutations /proc/"$HORLOGE_PID"/task/*/status)
    sleep "$duree"
    principal=$(commutations /proc/"$HORLOGE_PID"/task/"$HORLOGE_PID"/status)
    tous=$(commutations /proc/"$HORLOGE_PID"/task/*/status)
    printf '%-28s %12.1f %12.1f %8d\n' "$1" \
        "$(awk -v n=$((principal - principal_avant)) -v d="$duree" 'BEGIN { print n / d }')" \
        "$(awk -v n=$((tous - tous_avant)) -v d="$duree" 'BEGIN { print n / d }')" \
        "$(pactl list short sink-inputs | wc -l)"
}

printf '%-28s %12s %12s %8s\n' "window" "main/s" "all/s" "streams"
# The faked clock reads 07:30:00 - SECONDS - 3 at FRONTIERE.
jusqua $(((FRONTIERE + 2) * 1000000000))
fenetre_de_mesure "before the alarm"
jusqua $(((FRONTIERE + duree + 3) * 1000000000 + 500000000))
notice=$(attendre_fenetre '^Alarme  07:30$' 5)
fenetre_de_mesure "alarm minute (notice open)"
xdotool mousemove --window "$notice" 92 68 click 1
ok=$(date +%s)
attendre 5 sh -c "! xdotool search --onlyvisible --name '^Alarme  07:30$' | grep -q ." \
    || echec "la notice est restée ouverte après OK"
jusqua $(((ok + 30) * 1000000000))
fenetre_de_mesure "30 s after OK"
jusqua $(((ok + 300) * 1000000000))
fenetre_de_mesure "5 min after OK"
fermer "$(fenetre '^Horloge Orvo$')"
