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
# Framed and refitted around the face: 176 pixels wide with its frame on every desktop here.
ajustee() { [ "$(taille_exterieure "$horloge" | cut -dx -f1)" = 176 ]; }
attendre 10 ajustee || echec "l'horloge n'est pas ajustée au cadran: $(taille_exterieure "$horloge")"
offert=$(actions "$horloge")
dehors=$(taille_exterieure "$horloge")

# place_reglages: the panel stands where the placement rule puts it against the clock's real
# frame: its client area 60 twips (4 pixels) from the screen's left edge, its frame's bottom edge
# on the clock frame's top edge. The window manager may move it once it has framed it: the place
# is awaited, then must hold.
place_reglages() {
    local y0 xc yp hauteur haut bas
    read -r _ y0 < <(origine_cadre "$horloge")
    place() {
        xc=$(xwininfo -id "$PANNEAU" | sed -n 's/.*Absolute upper-left X: *//p')
        read -r _ yp < <(origine_cadre "$PANNEAU")
        hauteur=$(xwininfo -id "$PANNEAU" | sed -n 's/.*Height: *//p')
        read -r _ _ haut bas < <(cadre "$PANNEAU")
        [ "$xc" -eq 4 ] && [ $((yp + haut + hauteur + bas)) -eq "$y0" ]
    }
    attendre 3 place || true
    sleep 0.5 # bounds an absence: no late move by the window manager once the panel stands there
    place || echec "ouverture $1: zone client des réglages à x = $xc au lieu de 4, bas à $((yp + haut + hauteur + bas)) au lieu du haut de l'horloge, $y0"
}

ouvrir_reglages "$horloge"
place_reglages 1

# The clock takes no input while the panel is open, and keeps its frame.
sleep 0.5 # bounds an absence: nothing changes the clock's frame or size within that time
[ "$(actions "$horloge")" = "$offert" ] || echec "l'horloge désactivée offre autre chose: $(actions "$horloge")"
[ "$(taille_exterieure "$horloge")" = "$dehors" ] \
    || echec "taille extérieure $(taille_exterieure "$horloge") au lieu de $dehors, réglages ouverts"
wmctrl -i -c "$horloge"
sleep 0.5 # bounds an absence: the clock does not close within that time
vivant "$HORLOGE_PID" || echec "l'horloge s'est fermée pendant que les réglages étaient ouverts"
read -r x0 y0 < <(origine_cadre "$horloge")
# A drag of its title bar, as a user would move it.
xdotool mousemove $((x0 + 60)) $((y0 + 8)) mousedown 1
xdotool mousemove $((x0 + 160)) $((y0 - 100))
xdotool mousemove $((x0 + 200)) $((y0 - 150)) mouseup 1
# A window manager may move the frame with the drag (xfwm4 does): the clock puts itself back.
en_place() { [ "$(origine_cadre "$horloge")" = "$x0 $y0" ]; }
attendre 5 en_place || echec "l'horloge désactivée a été déplacée en $(origine_cadre "$horloge")"

# The same drag held still before its release, the clock's answer to the moved frame made
# meanwhile: a window manager may drop what a window asks while it drags the window's frame and
# say nothing of it (xfwm4 drops every such request); the clock is back once the drag is over.
# Its place is the one it kept through the first drag: a window manager may still be moving the
# frame from that drag (mutter does, after the clock was seen back), and the clock puts it back.
xdotool mousemove $((x0 + 60)) $((y0 + 8)) mousedown 1
xdotool mousemove $((x0 + 160)) $((y0 - 100))
xdotool mousemove $((x0 + 200)) $((y0 - 150))
if [ "$GESTIONNAIRE_FENETRES" = openbox ] || [ "$GESTIONNAIRE_FENETRES" = xfwm4 ]; then
    # Those two move the frame with the drag (the others leave a disabled window where it is).
    deplacee() { [ "$(origine_cadre "$horloge")" != "$x0 $y0" ]; }
    attendre 10 deplacee || true # or it is back already: its request was taken during the drag
fi
lu_par_l_horloge "$horloge" # the clock has read the frame's move and asked for its place
lu_par_l_horloge "$horloge"
xdotool mouseup 1
attendre 5 en_place || echec "l'horloge désactivée, glissée et tenue, a été déplacée en $(origine_cadre "$horloge")"

# The panel: no taskbar entry, no minimise or maximise.
attendre_etat "$PANNEAU" _NET_WM_STATE_SKIP_TASKBAR "les réglages sont dans la barre des tâches"
if reduit_ou_agrandit "$(actions "$PANNEAU")"; then
    echec "les réglages offrent réduction ou agrandissement: $(actions "$PANNEAU")"
fi
wmctrl -i -c "$PANNEAU"
sleep 0.5 # bounds an absence: the panel does not close within that time
[ -n "$(fenetre '^Reglages$')" ] || echec "les réglages se sont fermés sans OK"

cliquer_twips "$PANNEAU" 1600 3900 # OK
attendre 5 sh -c "! xdotool search --onlyvisible --name '^Reglages$' | grep -q ." \
    || echec "OK n'a pas fermé les réglages"
attendre 5 sh -c "[ \$(xdotool getactivewindow) = $horloge ]" || echec "l'horloge n'a pas le focus après OK"
[ "$(taille_exterieure "$horloge")" = "$dehors" ] \
    || echec "taille extérieure $(taille_exterieure "$horloge") au lieu de $dehors, réglages fermés"

# The next openings load the panel again, against the clock as it now stands, in the same place.
for ouverture in 2 3; do
    ouvrir_reglages "$horloge"
    place_reglages "$ouverture"
    cliquer_twips "$PANNEAU" 1600 3900
    attendre 5 sh -c "! xdotool search --onlyvisible --name '^Reglages$' | grep -q ." \
        || echec "OK n'a pas fermé les réglages"
done

# Enabled again, it closes as always.
wmctrl -i -c "$horloge"
attendre_fin "$HORLOGE_PID" 10
[ "$STATUT" -eq 0 ] || echec "statut de sortie $STATUT"
echo "ok"
