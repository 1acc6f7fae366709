#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# With no audio server to reach, the armed minute still opens the notice, which refuses to be
# closed through its frame; the clock goes on ticking while the sound cannot play, and closing it
# ends the program cleanly, notice included.
source "$(dirname "$0")/lib.sh"
demarrer_x

export XDG_RUNTIME_DIR="$PRIVE/run"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
export PULSE_SERVER="unix:$PRIVE/aucun-serveur"

# Seconds shown, so that every tick changes the face.
printf '0,48,,0,1,"07","30",1,0,0\r\n' >"$TRAVAIL/config.cfg"
fausser_heure 07:30:00 2
lancer_horloge "${HEURE_FAUSSE[@]}"
horloge=$(attendre_fenetre '^Alarme 07:30$')

notice=$(attendre_fenetre '^Alarme  07:30$' 8)
grep -q _NET_WM_STATE_ABOVE <<<"$(xprop -id "$notice" _NET_WM_STATE)" \
    || echec "la notice n'est pas au-dessus"

# The notice has no close box: a close asked through the window manager is refused.
wmctrl -i -c "$notice"

# Two ticks of the alarm minute, each trying to play: the face changes at both.
jusqua $(((FRONTIERE + 1) * 1000000000 + 300000000))
import -window "$horloge" "ppm:$PRIVE/avant.ppm"
jusqua $(((FRONTIERE + 2) * 1000000000 + 300000000))
import -window "$horloge" "ppm:$PRIVE/apres.ppm"
cmp -s "ppm:$PRIVE/avant.ppm" "ppm:$PRIVE/apres.ppm" && echec "le cadran ne change plus pendant l'alarme"
xdotool search --onlyvisible --name '^Alarme  07:30$' | grep -q "$notice" \
    || echec "la notice s'est fermée sans OK"

fermer "$horloge"
echo "ok"
