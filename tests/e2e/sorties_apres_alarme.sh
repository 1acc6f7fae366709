#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Ending the program after a sound never aborts: the clock is started N times (offscreen) in its
# alarm minute with a private PulseAudio, and ended by SIGTERM once its sound is on the server,
# in turn with the server alive, just killed, or killed and replaced by a new one that the sound
# has reached again. Every run ends with status 0, after its shut-down save, and leaves no player
# of its own behind.
# Usage: sorties_apres_alarme.sh BINARY [N]   (default 12; bench/sorties_apres_alarme.sh runs 200)
source "$(dirname "$0")/lib.sh"
tours="${2:-12}"
export QT_QPA_PLATFORM=offscreen

serveur=""
relancer_serveur() {
    if [ -n "$serveur" ]; then
        signaler KILL "$serveur" || true
        wait "$serveur" 2>/dev/null || true
    fi
    demarrer_pulse
    serveur=${PIDS[-1]}
}
flux_present() { [ -n "$(pactl list short sink-inputs 2>/dev/null)" ]; }

relancer_serveur
declare -A statuts=()
for ((tour = 0; tour < tours; tour++)); do
    cas=$(((tour % 3)))
    printf '0,48,,0,0,"07","30",1,0,0\r\n' >"$TRAVAIL/config.cfg"
    fausser_heure 07:30:00 0
    lancer_horloge "${HEURE_FAUSSE[@]}"
    attendre 15 flux_present || echec "tour $tour: pas de son sur le serveur: $(cat "$PRIVE/sortie.log")"
    case $cas in
    1)
        signaler KILL "$serveur"
        wait "$serveur" 2>/dev/null || true
        ;;
    2)
        relancer_serveur
        attendre 15 flux_present || echec "tour $tour: pas de son sur le nouveau serveur"
        ;;
    esac
    enfants=$(ps -o pid= --ppid "$HORLOGE_PID" || true)
    reconnaitre $enfants
    signaler TERM "$HORLOGE_PID"
    attendre_fin "$HORLOGE_PID" 10
    statuts[$STATUT]=$((${statuts[$STATUT]:-0} + 1))
    [ "$STATUT" -eq 0 ] || echo "tour $tour (cas $cas): statut $STATUT: $(tail -n 3 "$PRIVE/sortie.log")" >&2
    for pid in $enfants; do termine "$pid" || echec "tour $tour: le lecteur $pid survit à l'horloge"; done
    # The shut-down save ran: the record is whole.
    [ "$(champ 8)" = 1 ] || echec "tour $tour: record après la sortie: $(cat "$TRAVAIL/config.cfg")"
    [ "$cas" -ne 1 ] || relancer_serveur
done
resume=$(for s in "${!statuts[@]}"; do echo "statut $s: ${statuts[$s]}"; done | sort | paste -sd, -)
[ "${statuts[0]:-0}" -eq "$tours" ] || echec "$tours sorties: $resume"
echo "ok: $tours sorties, $resume"
