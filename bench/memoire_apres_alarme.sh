#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What an alarm leaves in the clock: the real clock under Xvfb and openbox with a private
# PulseAudio on a null sink, its wall clock faked to enter its alarm minute a few seconds after
# it starts; OK pressed after a few sounds. At each moment: the clock's resident memory in kB (all,
# then its anonymous part: heap and the like), its threads, its processes (itself and any player
# it runs), the clients of the audio server that belong to it, and its own sockets. With sans-son
# the clock is given no audio server to reach, so that what the notice and the settings panel
# (which OK loads hidden) cost shows apart from the sound's share.
# Usage: bench/memoire_apres_alarme.sh [EXECUTABLE [sans-son]]
set -euo pipefail
racine="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$racine/tests/e2e/lib.sh" "$(realpath "${1:-$racine/build/horloge-orvo}")"
demarrer_x
demarrer_pulse

printf '0,48,,0,0,"07","30",1,0,0\r\n' >"$TRAVAIL/config.cfg"
fausser_heure 07:29:50 2
[ "${2:-}" != sans-son ] || HEURE_FAUSSE+=(PULSE_SERVER="unix:$PRIVE/aucun-serveur")
lancer_horloge "${HEURE_FAUSSE[@]}"
attendre_fenetre '^Alarme 07:30$' >/dev/null

# The clock and its children, one PID a line.
famille() {
    echo "$HORLOGE_PID"
    ps -o pid= --ppid "$HORLOGE_PID" | tr -d ' ' || true
}
releve() {
    local rss anonyme taches processus clients sockets
    vivant "$HORLOGE_PID" || echec "l'horloge s'est arrêtée"
    rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$HORLOGE_PID/status")
    anonyme=$(awk '/^RssAnon/ { print $2 }' "/proc/$HORLOGE_PID/status")
    taches=$(ls "/proc/$HORLOGE_PID/task" | wc -l)
    processus=$(famille | wc -l)
    clients=$(pactl list clients | grep -c "application.process.id = \"\($(famille | paste -sd'|' - | sed 's/|/\\|/g')\)\"" || true)
    sockets=$(ls -l "/proc/$HORLOGE_PID/fd" 2>/dev/null | grep -c 'socket:' || true)
    printf '%-30s %8s %8s %8s %10s %12s %8s\n' "$1" "$rss" "$anonyme" "$taches" "$processus" "$clients" "$sockets"
}
printf '%-30s %8s %8s %8s %10s %12s %8s\n' moment "RSS kB" "anon kB" threads processes "pa clients" sockets
jusqua $(((FRONTIERE + 8) * 1000000000))
releve "before the alarm"
jusqua $(((FRONTIERE + 13) * 1000000000 + 300000000))
releve "alarm minute, 3 s in"
notice=$(attendre_fenetre '^Alarme  07:30$' 5)
xdotool mousemove --window "$notice" 92 68 click 1
ok=$(date +%s)
attendre 5 sh -c "! xdotool search --onlyvisible --name '^Alarme  07:30$' | grep -q ." \
    || echec "la notice est restée ouverte après OK"
for apres in 10 30 120; do
    jusqua $(((ok + apres) * 1000000000))
    releve "$apres s after the last sound"
done
fermer "$(fenetre '^Horloge Orvo$')"
