#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The frame's corner dragged outward and held across a tick, then let go: the digits keep the size
# the drag gave them, and the window then fits them, as a clock started on that size fits its own.
# The tick's refit comes while the window manager still holds the frame: openbox and icewm follow
# it at once, others drop it without a word, and the window must still fit once the drag is over.
source "$(dirname "$0")/lib.sh"
demarrer_x
# Seconds shown: the face changes at every tick, which shows the tick has come.
printf '0,48,,0,1,"00","00",0,0,0\r\n' >"$TRAVAIL/config.cfg"
lancer_horloge
id=$(attendre_fenetre '^Horloge Orvo')
attendre 10 sh -c "xprop -id $id _NET_FRAME_EXTENTS | grep -q '= '" || echec "l'horloge n'est pas encadrée"

taille_client() { xwininfo -id "$id" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
face() { xwd -silent -id "$id" | md5sum; }
read -r gauche droite haut bas < <(cadre "$id")
# The first refit, as the zoom test reads it: the frame around the 48-point line.
attendu=$((haut + bas > 27 ? 72 + haut + bas : 99))
ajustee() { [ $((haut + $(xwininfo -id "$id" | sed -n 's/.*Height: *//p') + bas)) -eq "$attendu" ]; }
attendre 10 ajustee || echec "pas de premier ajustement: $(taille_client)"
lu_par_l_horloge "$id"

read -r x y < <(origine_cadre "$id")
read -r w h < <(xwininfo -id "$id" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
# Inside the frame's corner where it has a bottom edge to hold; mutter and KWin's Breeze draw
# none on the sides and take the resize just outside the corner.
dedans=$((bas >= 3 ? -2 : 2))
cx=$((x + gauche + w + droite + dedans))
cy=$((y + haut + h + bas + dedans))
# The first motion, beyond the window managers' drag thresholds, begins the drag (openbox, icewm
# and xfwm4 do not follow it); the frame follows each later one, waited for (KWin was seen to
# leave out the last of motions sent back to back).
xdotool mousemove "$cx" "$cy" mousedown 1
xdotool mousemove $((cx + 10)) $((cy + 10))
for d in 20 30 40 50; do
    xdotool mousemove $((cx + d)) $((cy + d))
    attendre 10 sh -c "[ \"\$(xwininfo -id $id | awk '/Width:/ { w = \$2 } /Height:/ { h = \$2 } END { print w \"x\" h }')\" = $((w + d))x$((h + d)) ]" ||
        echec "le cadre fait $(taille_client) au lieu de $((w + d))x$((h + d)) à $d px"
done
tiree="$((w + 50))x$((h + 50))"
lu_par_l_horloge "$id"
zoomee=$(champ 2)
[ "$zoomee" -gt 48 ] || echec "les chiffres n'ont pas grandi pendant le glissement (taille $zoomee)"

# Still held across a tick: the face changes three times (the first change may be only the
# repaint of the drag's last size, each later one is a tick's new text).
for top in 1 2 3; do
    avant=$(face)
    attendre 5 sh -c "[ \"\$(xwd -silent -id $id | md5sum)\" != '$avant' ]" ||
        echec "pas de top $top pendant le coin tenu"
done
xdotool mouseup 1

# Let go: the window leaves the drag's width and height for its own, the digits as the drag left
# them.
reajustee() {
    local lc hc
    read -r lc hc < <(xwininfo -id "$id" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
    [ "$lc" -ne $((w + 50)) ] && [ "$hc" -ne $((h + 50)) ]
}
attendre 5 reajustee || echec "la fenêtre ne s'est pas réajustée après le relâchement: $(taille_client), tirée $tiree"
lu_par_l_horloge "$id"
[ "$(champ 2)" -eq "$zoomee" ] || echec "taille $(champ 2) après le relâchement au lieu de $zoomee"
ajustement=$(taille_client)
fermer "$id"
echo "ok: tirée $tiree, taille $zoomee, réajustée $ajustement"

# A clock started on that size fits its window the same.
lancer_horloge
id=$(attendre_fenetre '^Horloge Orvo')
attendre 10 sh -c "[ \"\$(xwininfo -id $id | awk '/Width:/ { w = \$2 } /Height:/ { h = \$2 } END { print w \"x\" h }')\" = $ajustement ]" ||
    echec "une horloge démarrée en taille $zoomee fait $(taille_client) au lieu de $ajustement"
fermer "$id"
echo "ok: $(cat "$TRAVAIL/config.cfg")"
