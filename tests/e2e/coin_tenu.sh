#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The frame's corner dragged outward and held across a tick, then let go: the digits keep the size
# the drag gave them, and the window then fits them, as a clock started on that size fits its own.
# The tick's refit comes while the window manager still holds the frame: openbox and icewm follow
# it at once, xfwm4, metacity and KWin drop it without a word (mutter's waits for the drag's end),
# and the window must still fit once the drag is over.
source "$(dirname "$0")/lib.sh"
demarrer_x
# Seconds shown: the face changes at every tick, which shows the tick has come.
printf '0,48,,0,1,"00","00",0,0,0\r\n' >"$TRAVAIL/config.cfg"
lancer_horloge
id=$(attendre_fenetre '^Horloge Orvo')
attendre 10 encadree "$id" || echec "l'horloge n'est pas encadrée"

taille_client() { xwininfo -id "$id" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
read -r gauche droite haut bas < <(cadre "$id")
# The first refit, as the zoom test reads it: the frame around the 48-point line.
attendu=$((haut + bas > 27 ? 72 + haut + bas : 99))
ajustee() { [ $((haut + $(xwininfo -id "$id" | sed -n 's/.*Height: *//p') + bas)) -eq "$attendu" ]; }
attendre 10 ajustee || echec "pas de premier ajustement: $(taille_client)"
# deux_tops: the clock has handled its X events so far, then the face changes twice (the first
# change may be a repaint still due, each later one is a tick's new text): a whole tick has run.
deux_tops() {
    lu_par_l_horloge "$id"
    attendre_changements "$id" 2 5 || echec "pas de top $CHANGEMENT $1"
}
# The design's window is already as high as the first refit makes it: the height does not show
# that refit done, a whole tick after it does.
deux_tops "après le démarrage"

read -r x y < <(origine_cadre "$id")
read -r w h < <(xwininfo -id "$id" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
# Inside the frame's corner where it has a bottom edge to hold; mutter and KWin's Breeze draw
# none on the sides and take the resize just outside the corner.
dedans=$((bas >= 3 ? -2 : 2))
cx=$((x + gauche + w + droite + dedans))
cy=$((y + haut + h + bas + dedans))
a_la_taille() { [ "$(taille_client)" = "$1" ]; }
depart=$(champ 2)
# ORVO_GESTIONNAIRE_SACCADE: during the drag the window manager runs a fifth of the time, in
# short bursts, as on a loaded machine; it then reads the motions that came meanwhile in one go.
if [ -n "${ORVO_GESTIONNAIRE_SACCADE:-}" ]; then
    (while signaler STOP "$GESTIONNAIRE_PID"; do
        sleep 0.08
        signaler CONT "$GESTIONNAIRE_PID"
        sleep 0.02
    done) &
    saccade=$!
    garder "$saccade"
fi
xdotool mousemove "$cx" "$cy" mousedown 1
if [ "$GESTIONNAIRE_FENETRES" = mutter ]; then
    # A loaded mutter takes motions sent back to back as one resize of the frame, and a resize
    # the clock sees as a single size event after a refit only arms its size tracking. mutter
    # follows every motion, and the clock refits nothing there while the button is held: each
    # motion is awaited on the frame, then the clock has read its size, before the next one.
    for d in 10 20 30 40 50; do
        xdotool mousemove $((cx + d)) $((cy + d))
        attendre 10 a_la_taille $((w + d))x$((h + d)) ||
            echec "le cadre ne suit pas le pointeur à $d px: $(taille_client)"
        lu_par_l_horloge "$id"
    done
else
    # The first motion, beyond the window managers' drag thresholds, begins the drag (openbox,
    # icewm and xfwm4 do not follow it); the frame follows the later ones, as far as the window
    # manager takes them (a tick's refit during the drag can leave one out until the pointer
    # moves again, so they are not awaited one by one).
    for d in 10 20 30 40 50; do
        xdotool mousemove $((cx + d)) $((cy + d))
    done
fi
attendre 10 sh -c "[ \"\$(cut -d, -f2 '$TRAVAIL/config.cfg')\" -gt $depart ]" ||
    echec "les chiffres n'ont pas grandi pendant le glissement: taille $(champ 2), cadre $(taille_client)"
if [ -n "${saccade:-}" ]; then
    signaler TERM "$saccade"
    wait "$saccade" 2>/dev/null || true
    signaler CONT "$GESTIONNAIRE_PID"
fi
lu_par_l_horloge "$id"

# Still held: whole ticks run after the clock took the drag's sizes.
deux_tops "pendant le coin tenu"
deux_tops "pendant le coin tenu"
zoomee=$(champ 2)
tenue=$(taille_client)
xdotool mouseup 1

# Let go: ticks run; the digits keep the size the drag gave them, and the window has the size a
# clock started on that size fits.
deux_tops "après le relâchement"
deux_tops "après le relâchement"
[ "$(champ 2)" -eq "$zoomee" ] || echec "taille $(champ 2) après le relâchement au lieu de $zoomee"
ajustement=$(taille_client)
fermer "$id"
echo "ok: de $w x $h, tenue $tenue, taille $zoomee, réajustée $ajustement"

# A clock started on that size fits its window the same.
lancer_horloge
id=$(attendre_fenetre '^Horloge Orvo')
attendre 10 sh -c "[ \"\$(xwininfo -id $id | awk '/Width:/ { w = \$2 } /Height:/ { h = \$2 } END { print w \"x\" h }')\" = $ajustement ]" ||
    echec "une horloge démarrée en taille $zoomee fait $(taille_client), la fenêtre relâchée gardait $ajustement"
fermer "$id"
echo "ok: $(cat "$TRAVAIL/config.cfg")"
