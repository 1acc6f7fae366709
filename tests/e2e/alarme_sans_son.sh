#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# With no audio server to reach, the armed minute still opens the notice, which refuses to be
# closed through its frame and says on a second line that the sound is unavailable; the display's
# bell rings at each tick of the minute instead; the clock goes on ticking while the sound cannot
# play, and closing it ends the program cleanly, notice included.
# Usage: alarme_sans_son.sh BINARY [sans-serveur|sans-module]
#   sans-serveur  no audio server to reach (the default)
#   sans-module   an audio server, but the program is a copy in a folder without its sound
#                 player: it says so once on standard error and plays nothing on the server
source "$(dirname "$0")/lib.sh"
mode="${2:-sans-serveur}"
demarrer_x

if [ "$mode" = sans-module ]; then
    mkdir "$PRIVE/seul"
    cp "$HORLOGE" "$PRIVE/seul/"
    HORLOGE="$PRIVE/seul/$(basename "$HORLOGE")"
    demarrer_pulse
else
    export XDG_RUNTIME_DIR="$PRIVE/run"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    export PULSE_SERVER="unix:$PRIVE/aucun-serveur"
fi

# Every bell of the display, logged with the time it rang.
"$ORVO_COMPTEUR_SONNERIES" >"$PRIVE/sonneries.log" 2>&1 &
garder $!
attendre 10 grep -q '^pret$' "$PRIVE/sonneries.log" || echec "le compteur de sonneries n'écoute pas"

# Seconds shown, so that every tick changes the face.
printf '0,48,,0,1,"07","30",1,0,0\r\n' >"$TRAVAIL/config.cfg"
fausser_heure 07:30:00 2
lancer_horloge "${HEURE_FAUSSE[@]}"
horloge=$(attendre_fenetre '^Alarme 07:30$')

notice=$(attendre_fenetre '^Alarme  07:30$' 8)
attendre_etat "$notice" _NET_WM_STATE_ABOVE "la notice n'est pas au-dessus"

# The notice has no close box: a close asked through the window manager is refused.
wmctrl -i -c "$notice"

# Two ticks of the alarm minute, each trying to play: the face changes at both.
jusqua $(((FRONTIERE + 1) * 1000000000 + 300000000))
import -silent -window "$horloge" "ppm:$PRIVE/avant.ppm"
jusqua $(((FRONTIERE + 2) * 1000000000 + 300000000))
import -silent -window "$horloge" "ppm:$PRIVE/apres.ppm"
cmp -s "ppm:$PRIVE/avant.ppm" "ppm:$PRIVE/apres.ppm" && echec "le cadran ne change plus pendant l'alarme"
xdotool search --onlyvisible --name '^Alarme  07:30$' | grep -q "$notice" \
    || echec "la notice s'est fermée sans OK"

# The second line, between the caption and OK (120, 615; 2565 x 225 twips).
[ "$(pixels_non_rouges "$notice" 8 41 171 15)" -gt 40 ] || echec "pas de ligne « (son indisponible) »"
# The bell rings once at each tick of the alarm minute, a tick being on the whole second: each
# bell falls in a second of its own counted from the minute's start, in order, none before the
# minute, no second skipped between the first bell and the last (the clock ticks at every second
# it reaches; it skips one only if a tick comes more than a second late). A bell every half second
# puts two in a second, a bell every other tick leaves one out. Each bell comes a little after its
# tick (the sound's failure is reported by the event loop, the bell goes through the X server),
# and on a loaded machine one may lag by a scheduling delay while the next does not: when within
# its second it rang is not checked here; bench/ponctualite_alarme.sh measures it.
mapfile -t sonneries < <(sed -n 's/^sonnerie //p' "$PRIVE/sonneries.log")
[ "${#sonneries[@]}" -ge 3 ] || echec "${#sonneries[@]} sonneries au lieu d'au moins 3"
precedente=-1
for sonnerie in "${sonneries[@]}"; do
    [ "$sonnerie" -ge $((FRONTIERE * 1000)) ] || echec "sonnerie avant la minute: ${sonneries[*]}"
    seconde=$(((sonnerie - FRONTIERE * 1000) / 1000))
    [ "$precedente" -lt 0 ] || [ "$seconde" -eq $((precedente + 1)) ] ||
        echec "sonnerie $((seconde - precedente)) s après la précédente (minute à $((FRONTIERE * 1000))): ${sonneries[*]}"
    precedente=$seconde
done

if [ "$mode" = sans-module ]; then
    [ -z "$(pactl list short sink-inputs)" ] || echec "un flux sur le serveur audio sans lecteur de son"
    fermer "$horloge"
    # One line for the whole run, naming the player looked for and why it did not start.
    lignes=$(grep -c 'lecteur de son' "$PRIVE/sortie.log" || true)
    [ "$lignes" -eq 1 ] || echec "$lignes lignes sur le lecteur de son: $(cat "$PRIVE/sortie.log")"
    grep 'lecteur de son' "$PRIVE/sortie.log" | grep -q 'horloge-orvo-son non lancé (.\+)' \
        || echec "la ligne ne nomme pas le lecteur et la raison: $(cat "$PRIVE/sortie.log")"
else
    fermer "$horloge"
fi
echo "ok: ${#sonneries[@]} sonneries"
