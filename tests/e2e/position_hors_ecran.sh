#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A stored position wholly off the screen (a monitor unplugged since) is not applied: the clock
# opens where the window manager puts it, on the screen, and the record then keeps that place.
source "$(dirname "$0")/lib.sh"
demarrer_x
# 60000 twips is 4000 pixels, beyond the 1280-pixel screen.
printf '0,48,60000,600,0,"00","00",0,0,0\r\n' >"$TRAVAIL/config.cfg"
lancer_horloge
id=$(attendre_fenetre '^Horloge Orvo')
lu_par_l_horloge "$id"

read -r x y < <(origine_cadre "$id")
largeur=$(xwininfo -id "$id" | sed -n 's/.*Width: *//p')
hauteur=$(xwininfo -id "$id" | sed -n 's/.*Height: *//p')
[ "$x" -ge 0 ] && [ $((x + largeur)) -le 1280 ] && [ "$y" -ge 0 ] && [ $((y + hauteur)) -le 1024 ] \
    || echec "la fenêtre est hors de l'écran: $x,$y ${largeur}x$hauteur"

fermer "$id"
verifier_record "$x" "$y" 48
echo "ok: $(cat "$TRAVAIL/config.cfg")"
