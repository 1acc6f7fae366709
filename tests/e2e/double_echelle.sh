#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# At twice the pixel density, asked for either way (ECHELLE: "facteur", Qt's scale factor, or
# "dpi", 192 dpi in the X resources): the whole face shows in the client area, and the record a
# run leaves is the record the next run leaves, place and size, run after run.
source "$(dirname "$0")/lib.sh"
ECHELLE="$2"
demarrer_x
case "$ECHELLE" in
facteur) ENVIRONNEMENT=(QT_SCALE_FACTOR=2) ;;
dpi)
    ENVIRONNEMENT=()
    xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER $'Xft.dpi:\t192\n'
    ;;
*) echec "échelle inconnue: $ECHELLE" ;;
esac

# cadran_entier ID: fails unless the digits (the first scheme's green) lie wholly inside the
# window's client area, clear of its edges; prints the client's size.
cadran_entier() {
    local w h x y cw ch
    import -window "$1" -depth 8 "ppm:$PRIVE/cadran.ppm"
    read -r w h x y cw ch < <(convert "$PRIVE/cadran.ppm" -fuzz 25% -fill white -opaque 'rgb(0,255,0)' \
        -fill black +opaque white -format '%@ %w %h\n' info: | sed 's/[x+]/ /g')
    [ "$h" -gt 80 ] || echec "chiffres de $h px de haut à double échelle"
    [ "$y" -ge 2 ] && [ $((y + h)) -le $((ch - 2)) ] && [ "$x" -ge 1 ] && [ $((x + w)) -le $((cw - 1)) ] ||
        echec "cadran coupé: chiffres ${w}x$h+$x+$y dans ${cw}x$ch"
    echo "${cw}x$ch"
}

# First run: moved to a place of odd pixels (half a pixel of the program's own), then closed.
lancer_horloge "${ENVIRONNEMENT[@]}"
id=$(attendre_fenetre '^Horloge Orvo')
xdotool windowmove "$id" 301 251
sleep 1.5 # the refit and a capture
client=$(cadran_entier "$id")
read -r x y < <(origine_cadre "$id")
fermer "$id"
premier=$(cat "$TRAVAIL/config.cfg")
# 7.5 twips a pixel at 192 dpi; the frame's origin falls within a pixel of the place recorded.
gauche=$(champ 3)
haut=$(champ 4)
[ $((x * 15 / 2 - gauche)) -le 8 ] && [ $((gauche - x * 15 / 2)) -le 8 ] &&
    [ $((y * 15 / 2 - haut)) -le 8 ] && [ $((haut - y * 15 / 2)) -le 8 ] ||
    echec "cadre en $x,$y px, record en $gauche,$haut twips"
[ "$(champ 2)" = 48 ] || echec "taille de police $(champ 2) au lieu de 48"

# Two more runs, left alone: each puts the window back where the record says and records the
# same again.
for essai in 2 3; do
    lancer_horloge "${ENVIRONNEMENT[@]}"
    id=$(attendre_fenetre '^Horloge Orvo')
    sleep 1.5
    [ "$(cadran_entier "$id")" = "$client" ] || echec "zone client changée au lancement $essai"
    fermer "$id"
    [ "$(cat "$TRAVAIL/config.cfg")" = "$premier" ] ||
        echec "record changé au lancement $essai: $(cat "$TRAVAIL/config.cfg") au lieu de $premier"
done
echo "ok ($ECHELLE): client $client, $(printf '%s' "$premier" | tr -d '\r')"
