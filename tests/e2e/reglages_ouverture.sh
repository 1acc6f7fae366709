#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A click on the face opens "Reglages" right above the clock and disables the clock: it keeps its
# frame and outer size, a close request through the window manager is turned down, and a drag of
# its title bar leaves it where it was.
# The panel refuses a close request too; its OK re-enables the clock and closes it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/panneau.sh"
demarrer_x
printf '0,48,3000,9000,0,"00","00",0,0,0\r\n' >"$TRAVAIL/config.cfg"
lancer_horloge

horloge=$(attendre_fenetre '^Horloge Orvo$')
attendre 5 sh -c "xprop -id $horloge _NET_WM_ALLOWED_ACTIONS | grep -q CLOSE" \
    || echec "la fenêtre de l'horloge n'offre pas la fermeture: $(actions "$horloge")"
sleep 1.2 # past the first refit
offert=$(actions "$horloge")
dehors=$(taille_exterieure "$horloge")
ouvrir_reglages "$horloge"

# The clock takes no input while the panel is open, and keeps its frame.
sleep 0.5
[ "$(actions "$horloge")" = "$offert" ] || echec "l'horloge désactivée offre autre chose: $(actions "$horloge")"
[ "$(taille_exterieure "$horloge")" = "$dehors" ] \
    || echec "taille extérieure $(taille_exterieure "$horloge") au lieu de $dehors, réglages ouverts"
wmctrl -i -c "$horloge"
sleep 0.5
kill -0 "$HORLOGE_PID" 2>/dev/null || echec "l'horloge s'est fermée pendant que les réglages étaient ouverts"
read -r x0 y0 < <(origine_cadre "$horloge")
# A drag of its title bar, as a user would move it.
xdotool mousemove $((x0 + 60)) $((y0 + 8)) mousedown 1
xdotool mousemove $((x0 + 160)) $((y0 - 100))
xdotool mousemove $((x0 + 200)) $((y0 - 150)) mouseup 1
sleep 0.3
[ "$(origine_cadre "$horloge")" = "$x0 $y0" ] || echec "l'horloge désactivée a été déplacée"

# The panel: no taskbar entry, no minimise or maximise.
etat_contient "$PANNEAU" _NET_WM_STATE_SKIP_TASKBAR || echec "les réglages sont dans la barre des tâches"
if actions "$PANNEAU" | grep -q -E 'MINIMIZE|MAXIMIZE'; then
    echec "les réglages offrent réduction ou agrandissement: $(actions "$PANNEAU")"
fi
wmctrl -i -c "$PANNEAU"
sleep 0.5
[ -n "$(fenetre '^Reglages$')" ] || echec "les réglages se sont fermés sans OK"

cliquer_twips "$PANNEAU" 1600 3900 # OK
attendre 5 sh -c "! xdotool search --onlyvisible --name '^Reglages$' | grep -q ." \
    || echec "OK n'a pas fermé les réglages"
attendre 5 sh -c "[ \$(xdotool getactivewindow) = $horloge ]" || echec "l'horloge n'a pas le focus après OK"
[ "$(taille_exterieure "$horloge")" = "$dehors" ] \
    || echec "taille extérieure $(taille_exterieure "$horloge") au lieu de $dehors, réglages fermés"

# The next opening loads the panel again, against the clock as it now stands: the panel's bottom
# edge on the clock's top edge.
read -r _ y0 < <(origine_cadre "$horloge")
ouvrir_reglages "$horloge"
read -r _ yp < <(origine_cadre "$PANNEAU")
hauteur=$(xwininfo -id "$PANNEAU" | sed -n 's/.*Height: *//p')
read -r _ _ haut bas < <(cadre "$PANNEAU")
[ $((yp + haut + hauteur + bas)) -eq "$y0" ] \
    || echec "bas des réglages à $((yp + haut + hauteur + bas)), haut de l'horloge à $y0"
cliquer_twips "$PANNEAU" 1600 3900
attendre 5 sh -c "! xdotool search --onlyvisible --name '^Reglages$' | grep -q ." \
    || echec "OK n'a pas fermé les réglages"

# Enabled again, it closes as always.
wmctrl -i -c "$horloge"
attendre_fin "$HORLOGE_PID" 10
[ "$STATUT" -eq 0 ] || echec "statut de sortie $STATUT"
echo "ok"
