#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What every desktop must give: the clock shows the time from its first second with its whole face
# in the client area, a start-up saves only what its load sequence and its refit save, the panel
# opens on a click on the face and closes on OK while the clock keeps its frame and place, and
# closing the clock through its frame saves the place its frame stands at (where the window
# manager reports one).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/panneau.sh"
demarrer_x
"$ORVO_COMPTEUR_SAUVEGARDES" "$TRAVAIL" config.cfg >"$PRIVE/sauvegardes.log" &
garder $!
attendre 10 grep -q '^pret$' "$PRIVE/sauvegardes.log" || echec "le compteur de sauvegardes n'écoute pas"
lancer_horloge

horloge=$(attendre_fenetre '^Horloge Orvo$')

# chiffres ID: the box of the digits' pixels (green, the first scheme) in the window's client area,
# "W H X Y", and the client's size "CW CH".
chiffres() {
    import -window "$1" -depth 8 "ppm:$PRIVE/cadran.ppm"
    convert "$PRIVE/cadran.ppm" -fuzz 25% -fill white -opaque 'rgb(0,255,0)' -fill black \
        +opaque white -format '%@ %w %h\n' info: | sed 's/[x+]/ /g'
}

# From its first tick the face shows hours and minutes (five characters, about 155 pixels at 48
# points), not the design text "00:00:00" (about 240). How soon after the start is a measure of
# the benches (bench/comparaison.sh), not a check of a test on a machine of any load.
w=0
heure_minutes() { read -r w h x y cw ch < <(chiffres "$horloge") && [ "$w" -gt 100 ] && [ "$w" -lt 200 ]; }
attendre 20 heure_minutes || echec "chiffres de $w px de large au lieu de l'heure et des minutes"

# Once refitted: the whole face (72 pixels high at 48 points) inside the client area, which is
# narrower than the design text's face (about 250 pixels) it had before. The design's window holds
# the whole face too, and the window manager may apply the refit's sizes seconds after the clock
# asked for them: the narrow client is what shows they have reached the screen.
cadran_entier() {
    read -r w h x y cw ch < <(chiffres "$horloge") && [ "$cw" -lt 240 ] && [ "$ch" -ge 72 ] && [ "$h" -ge 40 ] &&
        [ "$y" -ge 3 ] && [ $((y + h)) -le $((ch - 3)) ] && [ "$x" -ge 1 ] && [ $((x + w)) -le $((cw - 1)) ]
}
attendre 20 cadran_entier || echec "cadran coupé: chiffres ${w}x$h+$x+$y dans ${cw}x$ch"
read -r gauche droite haut bas < <(cadre "$horloge")
exterieur=$(taille_exterieure "$horloge")
origine=$(origine_cadre "$horloge")
echo "ok: $GESTIONNAIRE_FENETRES, horloge: cadre $gauche,$droite,$haut,$bas, client ${cw}x$ch, extérieur $exterieur"

# Past the refit nothing is saved without the user: the panel's load sequence applies the six
# stored settings of a fresh record (six saves), the refit's two assignments save once each.
sauvegardes() { grep -c '^sauvegarde' "$PRIVE/sauvegardes.log" || true; }
huit_sauvegardes() { [ "$(sauvegardes)" -ge 8 ]; }
attendre 20 huit_sauvegardes || true
sleep 1 # time for a save too many to show: what must not happen has no end to wait for
sauvegardes=$(sauvegardes)
[ "$sauvegardes" -eq 8 ] ||
    echec "$sauvegardes sauvegardes au démarrage au lieu de 8: $(tr '\n' ' ' <"$PRIVE/sauvegardes.log")"

ouvrir_reglages "$horloge"
# While the panel is open the clock keeps its frame, its size and its place.
sleep 1 # bounds an absence: nothing changes them within that time
[ "$(taille_exterieure "$horloge")" = "$exterieur" ] && [ "$(origine_cadre "$horloge")" = "$origine" ] ||
    echec "l'horloge est passée de $exterieur en $origine à $(taille_exterieure "$horloge") en $(origine_cadre "$horloge") avec les réglages ouverts"
read -r pg pd ph pb < <(cadre "$PANNEAU")
echo "ok: réglages: cadre $pg,$pd,$ph,$pb, client $(xwininfo -id "$PANNEAU" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'), extérieur $(taille_exterieure "$PANNEAU")"
fermer_reglages
[ "$(taille_exterieure "$horloge")" = "$exterieur" ] ||
    echec "l'horloge fait $(taille_exterieure "$horloge") après les réglages au lieu de $exterieur"

# The panel closed, the clock stands where it stood before it opened, and closing it records that.
a_sa_place() { [ "$(origine_cadre "$horloge")" = "$origine" ]; }
attendre "$ATTENTE" a_sa_place ||
    echec "l'horloge est en $(origine_cadre "$horloge") après les réglages au lieu de $origine"
read -r x y < <(origine_cadre "$horloge")
fermer "$horloge"
if [ "$GESTIONNAIRE_FENETRES" = weston ]; then
    # weston places X windows itself and reports each at 0,0: a fresh record gets no place.
    verifier_record "" 0 48
else
    verifier_record "$x" "$y" 48
fi
echo "ok: $(cat "$TRAVAIL/config.cfg")"
