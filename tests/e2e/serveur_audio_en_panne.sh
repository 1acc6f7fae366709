#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# An audio server that fails the clock during its alarm minute never stops it: the face changes at
# every second, the bell rings for the sounds that cannot play, the notice says so, its OK answers,
# and SIGTERM ends the program within a second, cleanly. Once a server answers again, the next alarm sounds.
# Usage: serveur_audio_en_panne.sh BINARY muet|arrete|relance
#   muet     the audio server's socket accepts and never answers, from the start
#   arrete   a real server, which sounds the first ticks, is stopped (SIGSTOP) in mid-minute, then
#            resumed: the sound comes back within the minute
#   relance  a real server, which sounds the first ticks, is killed in mid-minute; a new one comes
#            up on the same socket some seconds later, and the wall clock is moved to the eve of
#            the next day's alarm: that alarm sounds
source "$(dirname "$0")/lib.sh"
mode="${2:?mode: muet, arrete or relance}"
demarrer_x

# The faked wall clock is read from a file, so that the test can move it while the clock runs.
fausser_heure 07:29:58 1
bibliotheque=${HEURE_FAUSSE[0]}
printf '%s\n' "${HEURE_FAUSSE[1]#FAKETIME=}" >"$PRIVE/heure"
# deplacer_heure "DATE HEURE": from now on the clock's wall clock reads that date and time.
deplacer_heure() {
    printf '%+d\n' $(($(date -d "$1" +%s) - $(date +%s))) >"$PRIVE/heure.nouvelle"
    mv "$PRIVE/heure.nouvelle" "$PRIVE/heure"
}

case "$mode" in
muet)
    serveur_audio_muet
    ;;
arrete | relance)
    demarrer_pulse
    SERVEUR_PID=${PIDS[-1]}
    ;;
*) echec "mode inconnu: $mode" ;;
esac

"$ORVO_COMPTEUR_SONNERIES" >"$PRIVE/sonneries.log" 2>&1 &
garder $!
attendre 10 grep -q '^pret$' "$PRIVE/sonneries.log" || echec "le compteur de sonneries n'écoute pas"
sonneries() { grep -c '^sonnerie ' "$PRIVE/sonneries.log" || true; }
flux() { pactl list short sink-inputs 2>/dev/null | grep -c . || true; }

# Seconds shown, so that every tick changes the face.
printf '0,48,,0,1,"07","30",1,0,0\r\n' >"$TRAVAIL/config.cfg"
# File dates stay true, as fausser_heure in lib.sh says why.
lancer_horloge "$bibliotheque" FAKETIME_TIMESTAMP_FILE="$PRIVE/heure" FAKETIME_NO_CACHE=1 \
    FAKETIME_DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1
horloge=$(attendre_fenetre '^Alarme 07:30$')

# secondes_vivantes N: for N seconds in a row, the face changes within 2 s of the change before.
secondes_vivantes() {
    attendre_changements "$horloge" "$1" 2 ||
        echec "le cadran ne change plus ($mode, seconde $CHANGEMENT sur $1)"
}
# ligne_son_indisponible: the notice shows its second line, "(son indisponible)", between its
# caption and OK (120, 615; 2565 x 225 twips).
ligne_son_indisponible() {
    attendre 2 sh -c "[ \"\$(import -silent -window $notice -depth 8 -crop 171x15+8+41 +repage txt:- |
        grep -v '^#' | grep -vc '#FF0000')\" -gt 40 ]" || echec "pas de ligne « (son indisponible) » ($mode)"
}
# ligne_effacee: the notice's second line is gone again, the sound playing.
ligne_effacee() {
    attendre 3 sh -c "[ \"\$(import -silent -window $notice -depth 8 -crop 171x15+8+41 +repage txt:- |
        grep -v '^#' | grep -vc '#FF0000')\" -eq 0 ]" || echec "la ligne reste alors que le son joue ($mode)"
}

notice=$(attendre_fenetre '^Alarme  07:30$' 8)
case "$mode" in
muet)
    secondes_vivantes 8
    ligne_son_indisponible
    ;;
arrete)
    attendre 5 sh -c '[ -n "$(pactl list short sink-inputs)" ]' || echec "pas de son avant l'arrêt"
    signaler STOP "$SERVEUR_PID"
    avant=$(sonneries)
    secondes_vivantes 8
    [ "$(sonneries)" -gt "$avant" ] || echec "pas de sonnette pendant que le serveur est arrêté"
    ligne_son_indisponible
    signaler CONT "$SERVEUR_PID"
    # Within the minute, a sound reaches the server again.
    attendre 20 sh -c '[ -n "$(pactl list short sink-inputs)" ]' || echec "le son n'est pas revenu"
    ligne_effacee
    ;;
relance)
    attendre 5 sh -c '[ -n "$(pactl list short sink-inputs)" ]' || echec "pas de son avant la panne"
    signaler TERM "$SERVEUR_PID"
    wait "$SERVEUR_PID" 2>/dev/null || true
    avant=$(sonneries)
    secondes_vivantes 8
    [ "$(sonneries)" -gt "$avant" ] || echec "pas de sonnette sans serveur"
    ligne_son_indisponible
    demarrer_pulse
    # The minute is over by now; the next day's alarm minute comes a few seconds after this.
    attendre 5 sh -c '[ -z "$(pactl list short sink-inputs)" ]'
    deplacer_heure "2026-12-23 07:29:57"
    secondes_vivantes 2
    attendre 15 sh -c '[ -n "$(pactl list short sink-inputs)" ]' \
        || echec "l'alarme du lendemain ne sonne pas: $(flux) flux"
    ligne_effacee
    ;;
esac

# The notice stays open, and said why the sound was missing at some point.
xdotool search --onlyvisible --name '^Alarme  07:30$' | grep -q "$notice" || echec "la notice s'est fermée"
[ "$(sonneries)" -gt 0 ] || echec "aucune sonnette"

# A click answers while the server hangs: OK closes the notice and disarms the alarm.
if [ "$mode" = muet ]; then
    cliquer "$notice" 92 68
    attendre 2 sh -c "! xdotool search --onlyvisible --name '^Alarme  07:30$' | grep -q ." \
        || echec "OK sans effet pendant que le serveur ne répond pas"
    attendre 2 sh -c "[ \"\$(cut -d, -f8 '$TRAVAIL/config.cfg')\" = 0 ]" \
        || echec "l'alarme reste armée: $(cat "$TRAVAIL/config.cfg")"
fi

# The clean stop answers within a second, whatever the server is doing.
[ "$mode" != arrete ] || signaler STOP "$SERVEUR_PID"
enfants=$(ps -o pid= --ppid "$HORLOGE_PID" || true)
reconnaitre $enfants
signaler TERM "$HORLOGE_PID"
attendre 1 termine "$HORLOGE_PID" || echec "SIGTERM sans réponse en 1 s ($mode)"
[ "$mode" != arrete ] || signaler CONT "$SERVEUR_PID"
attendre_fin_normale "$HORLOGE_PID"
# The program left no player of its own behind.
for pid in $enfants; do termine "$pid" || echec "le lecteur $pid survit à l'horloge"; done
echo "ok: $mode, $(sonneries) sonneries"
