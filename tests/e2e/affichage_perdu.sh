#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The X server goes away under a running clock that was moved since its last save: the toolkit
# ends the program (status 1, as it always does then), and the settings file holds the place
# where the clock stood at its last tick. It used to keep the place of the last save.
source "$(dirname "$0")/lib.sh"
demarrer_x
# Seconds shown: the face changes at every tick, which the test watches.
printf '0,48,1200,600,1,"00","00",0,0,0\r\n' >"$TRAVAIL/config.cfg"

lancer_horloge
id=$(attendre_fenetre '^Horloge Orvo')

# empreinte: the pixels of the clock's client area.
empreinte() { import -window "$id" -depth 8 rgb:- 2>/dev/null | md5sum; }
# attendre_ticks N: until the face has changed N times.
attendre_ticks() {
    local n=0 avant apres limite=$(($(secondes) + 20))
    avant=$(empreinte)
    while [ "$n" -lt "$1" ]; do
        [ "$(secondes)" -lt "$limite" ] || echec "le cadran ne change plus"
        apres=$(empreinte)
        if [ "$apres" != "$avant" ]; then
            n=$((n + 1))
            avant=$apres
        fi
        sleep 0.05
    done
}

attendre_ticks 1
xdotool windowmove --sync "$id" 321 234
read -r x y < <(origine_cadre "$id")
# Two ticks after the move: the second one surely ran after the clock heard of it.
attendre_ticks 2
[ "$(champ 3),$(champ 4)" = "1200,600" ] || echec "un tick a enregistré: $(cat "$TRAVAIL/config.cfg")"

signaler TERM "$SERVEUR_X_PID"
attendre_fin "$HORLOGE_PID" 20
grep -q 'The X11 connection broke' "$PRIVE/sortie.log" ||
    echec "pas de perte d'affichage signalée (statut $STATUT): $(cat "$PRIVE/sortie.log")"
[ "$STATUT" -eq 1 ] || echec "statut $STATUT: $(cat "$PRIVE/sortie.log")"
[ "$(wc -l <"$TRAVAIL/config.cfg")" -eq 1 ] || echec "pas un seul record: $(cat "$TRAVAIL/config.cfg")"
[ "$(champ 3),$(champ 4)" = "$((x * 15)),$((y * 15))" ] ||
    echec "record « $(cat "$TRAVAIL/config.cfg") » au lieu de la place $x, $y ($((x * 15)), $((y * 15)) twips)"
[ "$(champ 5),$(champ 2)" = "1,48" ] || echec "record « $(cat "$TRAVAIL/config.cfg") »"
echo "ok: affichage perdu, statut $STATUT, place $x, $y enregistrée"
