#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A window manager that minimises, maximises, fills the screen with or rolls up the clock although
# it offers none of these (KWin maximises on a double-click of any title bar) gets it back at its own size
# and place; the size it was given is not taken for a zoom, and no place it did not choose is
# saved.
source "$(dirname "$0")/lib.sh"
demarrer_x
# 3000 and 9000 twips: 200 and 600 pixels.
printf '0,48,3000,9000,0,"00","00",0,0,0\r\n' >"$TRAVAIL/config.cfg"
lancer_horloge
horloge=$(attendre_fenetre '^Horloge Orvo$')
attendre "$ATTENTE" encadree "$horloge" || echec "l'horloge n'est pas encadrée"
# With ORVO_PRECHARGE_GESTIONNAIRE the window manager told the clock where it stands in its frame
# before it published the frame's extents: that place is the client area's, not the window's.
if [ -n "${ORVO_PRECHARGE_GESTIONNAIRE:-}" ]; then
    grep -q "extents-tardifs: fenêtre $(printf 0x%x "$horloge")," "$PRIVE/gestionnaire.log" ||
        echec "les extents de l'horloge n'ont pas été retardées: $(cat "$PRIVE/gestionnaire.log")"
fi
# Framed and refitted around the face: 176 pixels wide with its frame on every desktop here.
ajustee() { [ "$(origine_cadre "$horloge")" = "200 600" ] && [ "$(taille_exterieure "$horloge" | cut -dx -f1)" = 176 ]; }
attendre "$ATTENTE" ajustee || echec "l'horloge s'ouvre en $(origine_cadre "$horloge"), $(taille_exterieure "$horloge")"
place=$(origine_cadre "$horloge")
dehors=$(taille_exterieure "$horloge")

# revenue GESTE: after the gesture the clock stands again at its place and size, with no state
# the window manager imposed, for two ticks in a row.
revenue() {
    local tenue=0 limite MICROSECONDES
    microsecondes
    limite=$((MICROSECONDES + 10000000))
    while [ "$tenue" -lt 2 ]; do
        microsecondes
        [ "$MICROSECONDES" -lt "$limite" ] || echec "après $1: l'horloge en $(origine_cadre "$horloge"), $(taille_exterieure "$horloge") au lieu de $place, $dehors ($(xprop -id "$horloge" _NET_WM_STATE))"
        if [ "$(origine_cadre "$horloge")" = "$place" ] && [ "$(taille_exterieure "$horloge")" = "$dehors" ] &&
            ! xprop -id "$horloge" _NET_WM_STATE | grep -q -E 'MAXIMIZED|FULLSCREEN|SHADED'; then
            tenue=$((tenue + 1))
            sleep 1 # bounds an absence: it stays there a tick more
        else
            tenue=0
            sleep 0.05
        fi
    done
}

if [ "$GESTIONNAIRE_FENETRES" = kwin_x11 ]; then
    # A double-click on the title bar, as a user would make it.
    read -r _ _ haut _ < <(cadre "$horloge")
    read -r x y < <(origine_cadre "$horloge")
    xdotool mousemove $((x + 60)) $((y + haut / 2)) click --repeat 2 --delay 80 1
    revenue "un double-clic sur la barre de titre"
fi
xdotool windowminimize "$horloge"
revenue "une réduction"
for etat in maximized_vert,maximized_horz fullscreen shaded; do
    wmctrl -i -r "$horloge" -b "add,$etat"
    revenue "$etat"
done
[ "$(champ 2)" = 48 ] || echec "taille de police $(champ 2) après les états imposés"

fermer "$horloge"
verifier_record 200 600 48
echo "ok: $(cat "$TRAVAIL/config.cfg")"
