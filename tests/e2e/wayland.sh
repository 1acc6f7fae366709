#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A Wayland session (weston's headless compositor with Xwayland). Left to itself the clock runs
# through Xwayland, as an X window, and leaves the place in its record alone, as weston places X
# windows itself. Made to run natively (QT_QPA_PLATFORM=wayland), where a window
# can neither say where it stands nor be placed, it shows its whole face and leaves the record as
# it found it, place and font size, run after run: a signal ends it, as a close would.
source "$(dirname "$0")/lib.sh"
[ "$GESTIONNAIRE_FENETRES" = weston ] || echec "à lancer sous weston (ORVO_GESTIONNAIRE=weston)"
demarrer_x
[ -n "${WAYLAND_DISPLAY:-}" ] || echec "pas de session Wayland"

record='0,48,1200,600,0,"00","00",0,0,0'
printf '%s\r\n' "$record" >"$TRAVAIL/config.cfg"

# Left to itself, on a session that has both: an X window. weston places X windows itself and
# reports every one at 0,0: the record keeps the place it had.
lancer_horloge
horloge=$(attendre_fenetre '^Horloge Orvo$')
# Refitted: the client narrower than the design text's face (about 250 pixels) it had before; the
# close saves the record as the clock then holds it.
ajustee() { [ "$(xwininfo -id "$horloge" | sed -n 's/.*Width: *//p')" -lt 240 ]; }
attendre 20 ajustee || echec "l'horloge n'est pas ajustée au cadran: $(xwininfo -id "$horloge" | grep -E 'Width|Height')"
fermer "$horloge"
[ "$(tr -d '\r' <"$TRAVAIL/config.cfg")" = "$record" ] ||
    echec "record changé par Xwayland: $(cat "$TRAVAIL/config.cfg")"
echo "ok: par Xwayland ($DISPLAY), $record gardé"

# chiffres_a_l_ecran: the box of the digits' pixels (the first scheme's green) on the
# compositor's screen, "W H X Y".
chiffres_a_l_ecran() {
    rm -rf "$PRIVE/ecran" && mkdir "$PRIVE/ecran"
    (cd "$PRIVE/ecran" && weston-screenshooter >/dev/null 2>&1) || return 1
    convert "$PRIVE"/ecran/*.png -fuzz 25% -fill white -opaque 'rgb(0,255,0)' -fill black \
        +opaque white -format '%@\n' info: | sed 's/[x+]/ /g'
}
cadran_a_l_ecran() {
    local w h
    read -r w h _ < <(chiffres_a_l_ecran) && [ "$w" -gt 100 ] && [ "$h" -gt 40 ]
}

for essai in 1 2; do
    lancer_horloge QT_QPA_PLATFORM=wayland
    # The face at full size on the screen: hours and minutes of 48 points.
    attendre 20 cadran_a_l_ecran ||
        echec "pas de cadran à l'écran au lancement $essai: $(chiffres_a_l_ecran)"
    # No outside sign of the refit on the Wayland side: the record is read after it and more ticks.
    sleep 1.5 # bounds an absence: the refit and more ticks leave the record unchanged
    signaler TERM "$HORLOGE_PID"
    attendre_fin_normale "$HORLOGE_PID"
    [ "$(tr -d '\r' <"$TRAVAIL/config.cfg")" = "$record" ] ||
        echec "record changé au lancement $essai: $(cat "$TRAVAIL/config.cfg")"
done
echo "ok: en Wayland natif, $record gardé"
