#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What every desktop must give: the clock shows the time from its first second with its whole face
# in the client area, the panel opens on a click on the face and closes on OK, and closing the
# clock through its frame saves the place its frame stands at.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/panneau.sh"
demarrer_x
lancer_horloge

horloge=$(attendre_fenetre '^Horloge Orvo$')

# chiffres ID: the box of the digits' pixels (green, the first scheme) in the window's client area,
# "W H X Y", and the client's size "CW CH".
chiffres() {
    import -window "$1" -depth 8 "ppm:$PRIVE/cadran.ppm"
    convert "$PRIVE/cadran.ppm" -fuzz 25% -fill white -opaque 'rgb(0,255,0)' -fill black \
        +opaque white -format '%@ %w %h\n' info: | sed 's/[x+]/ /g'
}

# The first second: the face already shows hours and minutes (five characters, about 155 pixels
# at 48 points), not the design text "00:00:00" (about 240).
sleep 0.5
read -r w h x y cw ch < <(chiffres "$horloge")
[ "$w" -gt 100 ] && [ "$w" -lt 200 ] || echec "chiffres de $w px de large dans la première seconde"

# Past the first refit: the whole face (72 pixels high at 48 points) inside the client area.
sleep 1
read -r w h x y cw ch < <(chiffres "$horloge")
[ "$ch" -ge 72 ] || echec "zone client de $ch px de haut pour un cadran de 72"
[ "$h" -ge 40 ] && [ "$y" -ge 3 ] && [ $((y + h)) -le $((ch - 3)) ] && [ "$x" -ge 1 ] &&
    [ $((x + w)) -le $((cw - 1)) ] || echec "cadran coupé: chiffres ${w}x$h+$x+$y dans ${cw}x$ch"
read -r gauche droite haut bas < <(cadre "$horloge")
echo "ok: $GESTIONNAIRE_FENETRES, cadre $gauche,$droite,$haut,$bas, client ${cw}x$ch, extérieur $(taille_exterieure "$horloge")"

ouvrir_reglages "$horloge"
cliquer_twips "$PANNEAU" 1600 3900 # OK
attendre 5 sh -c "! xdotool search --onlyvisible --name '^Reglages$' | grep -q ." \
    || echec "OK n'a pas fermé les réglages"

sleep 1.2 # a tick captures the place
read -r x y < <(origine_cadre "$horloge")
fermer "$horloge"
verifier_record "$x" "$y" 48
echo "ok: $(cat "$TRAVAIL/config.cfg")"
