#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes docs/bureaux/DESKTOP.png, the clock with its panel open below it, on each desktop the
# clock is tested on (the window managers of the end-to-end tests, and weston's compositor with
# Xwayland), and prints the frame, client and outer sizes of both windows there, in pixels.
# Usage: scripts/captures-bureaux.sh [DESKTOP...] (by default: openbox metacity icewm kwin_x11
# mutter xfwm4 weston, and kwin_wayland measured without a picture, as its Xwayland gives no
# image of its screen). The program is built first when needed.
racine="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cmake -S "$racine" -B "$racine/build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$racine/build" --target horloge-orvo gestes-x11 -j"$(nproc)" >/dev/null
export ORVO_GESTES_X11="$racine/build/tests/gestes-x11"
mkdir -p "$racine/docs/bureaux"

# mesures ID NAME: one line of the window's frame (left, right, top, bottom), client and outer size.
mesures() {
    local l r t b
    read -r l r t b < <(cadre "$1")
    echo "$GESTIONNAIRE_FENETRES $2: cadre $l,$r,$t,$b client $(xwininfo -id "$1" |
        awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }') extérieur $(taille_exterieure "$1")"
}

# etendue ID: the screen rectangle of the window with its frame: "LEFT TOP RIGHT BOTTOM".
etendue() {
    local x y w h l r t b
    read -r x y < <(origine_cadre "$1")
    read -r l r t b < <(cadre "$1")
    read -r w h < <(xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
    echo "$x $y $((x + l + w + r)) $((y + t + h + b))"
}

# capturer ID ID FILE: the part of the screen that holds both windows, frames included.
capturer() {
    local g1 h1 d1 b1 g2 h2 d2 b2 g h
    read -r g1 h1 d1 b1 < <(etendue "$1")
    read -r g2 h2 d2 b2 < <(etendue "$2")
    g=$((g1 < g2 ? g1 : g2))
    h=$((h1 < h2 ? h1 : h2))
    import -silent -window root -crop "$(((d1 > d2 ? d1 : d2) - g))x$(((b1 > b2 ? b1 : b2) - h))+$g+$h" \
        +repage "$3"
}

# ecran_weston FILE: the top left of the compositor's screen, below its panel, where it puts new
# windows (it draws the frames and places the windows itself, wherever the X windows stand).
ecran_weston() {
    rm -rf "$PRIVE/ecran" && mkdir "$PRIVE/ecran"
    (cd "$PRIVE/ecran" && weston-screenshooter >/dev/null)
    convert "$PRIVE"/ecran/*.png -crop 400x420+0+32 +repage "$1"
}

for bureau in "${@:-openbox metacity icewm kwin_x11 mutter xfwm4 weston kwin_wayland}"; do
    for b in $bureau; do
        (
            export ORVO_GESTIONNAIRE="$b"
            source "$racine/tests/e2e/lib.sh" "$racine/build/horloge-orvo"
            source "$racine/tests/e2e/panneau.sh"
            demarrer_x
            # The clock near the top left, so that the panel opens below it.
            printf '0,48,1500,1500,0,"07","30",1,1,0\r\n' >"$TRAVAIL/config.cfg"
            lancer_horloge
            horloge=$(attendre_fenetre '^Alarme 07:30$')
            sleep 1.5 # the refit
            mesures "$horloge" horloge
            [ "$b" != weston ] || ecran_weston "$PRIVE/horloge.png"
            # Loaded at start-up, before the clock's refit, the panel stands where that load put
            # it; a panel opened again is placed against the clock as it now is.
            ouvrir_reglages "$horloge"
            fermer_reglages
            ouvrir_reglages "$horloge"
            sleep 1 # drawn
            mesures "$PANNEAU" réglages
            image="$racine/docs/bureaux/$b.png"
            if [ "$b" = kwin_wayland ]; then
                image="(pas de capture)"
            elif [ "$b" = weston ]; then
                # There the panel covers the clock: the screen before it opens, and with it.
                ecran_weston "$PRIVE/reglages.png"
                convert "$PRIVE/horloge.png" "$PRIVE/reglages.png" +append "$image"
            else
                capturer "$horloge" "$PANNEAU" "$image"
            fi
            echo "$image"
            fermer_reglages
            fermer "$(attendre_fenetre '^Alarme 07:30$')"
        )
    done
done
