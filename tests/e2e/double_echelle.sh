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

# entier ID: true when the digits (the first scheme's green) lie wholly inside the window's client
# area, clear of its edges; sets CLIENT to the client's size, or RAISON to what is wrong.
entier() {
    local w h x y cw ch
    CLIENT=""
    import -window "$1" -depth 8 "ppm:$PRIVE/cadran.ppm" 2>/dev/null || { RAISON="pas de capture"; return 1; }
    read -r w h x y cw ch < <(convert "$PRIVE/cadran.ppm" -fuzz 25% -fill white -opaque 'rgb(0,255,0)' \
        -fill black +opaque white -format '%@ %w %h\n' info: | sed 's/[x+]/ /g')
    [ "$h" -gt 80 ] || { RAISON="chiffres de $h px de haut à double échelle"; return 1; }
    # The window sized for the design text (about 500 pixels wide here) holds the whole face
    # too, and a loaded window manager may apply the refit's size seconds after the clock asked:
    # only the narrower client of hours and minutes shows that the refit has reached the screen.
    [ "$cw" -lt 480 ] || { RAISON="zone client ${cw}x$ch, pas encore réajustée"; return 1; }
    [ "$y" -ge 2 ] && [ $((y + h)) -le $((ch - 2)) ] && [ "$x" -ge 1 ] && [ $((x + w)) -le $((cw - 1)) ] ||
        { RAISON="cadran coupé: chiffres ${w}x$h+$x+$y dans ${cw}x$ch"; return 1; }
    CLIENT="${cw}x$ch"
}
# meme_client ID SIZE: the whole face shows, in a client area of that size.
meme_client() {
    entier "$1" || return 1
    [ "$CLIENT" = "$2" ] || { RAISON="zone client $CLIENT au lieu de $2"; return 1; }
}

# First run: moved to a place of odd pixels (half a pixel of the program's own), then closed.
lancer_horloge "${ENVIRONNEMENT[@]}"
id=$(attendre_fenetre '^Horloge Orvo')
deplacer "$id" 301 251
# Once refitted at that scale, the whole face shows.
attendre 20 entier "$id" || echec "$RAISON"
client=$CLIENT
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
    attendre 20 meme_client "$id" "$client" || echec "lancement $essai: $RAISON"
    fermer "$id"
    [ "$(cat "$TRAVAIL/config.cfg")" = "$premier" ] ||
        echec "record changé au lancement $essai: $(cat "$TRAVAIL/config.cfg") au lieu de $premier"
done
echo "ok ($ECHELLE): client $client, $(printf '%s' "$premier" | tr -d '\r')"
