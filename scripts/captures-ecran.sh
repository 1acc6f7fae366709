#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the screenshots of docs/: the three tabs of the settings panel and the alarm notice, each
# with its window-manager frame, on a private X server with openbox and a sound server of its own.
# Usage: scripts/captures-ecran.sh [SCALE]
# SCALE 1 (the default) takes them at 96 dpi, as docs/*.png, with docs/capture.png, the clock and
# its panel side by side (whose size the AppStream file gives); SCALE 2 at double scale (QT_SCALE_FACTOR=2), as docs/*-x2.png. The
# program is built first when needed.
racine="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
echelle="${1:-1}"
cmake -S "$racine" -B "$racine/build" >/dev/null
cmake --build "$racine/build" --target horloge-orvo -j"$(nproc)" >/dev/null
source "$racine/tests/e2e/lib.sh" "$racine/build/horloge-orvo"
source "$racine/tests/e2e/panneau.sh"
destination="$racine/docs"
suffixe=""
[ "$echelle" = 1 ] || suffixe="-x$echelle"
demarrer_x
demarrer_pulse

# capturer ID NAME: the window with its frame, once the last click has been drawn.
capturer() {
    sleep 1
    import -silent -frame -window "$1" "$destination/$2$suffixe.png"
    echo "$destination/$2$suffixe.png"
}

# etendue ID: the window and its frame on the screen, in pixels: "LEFT TOP RIGHT BOTTOM".
etendue() {
    local x y l h
    read -r x y < <(origine_cadre "$1")
    IFS=x read -r l h < <(taille_exterieure "$1")
    echo "$x $y $((x + l)) $((y + h))"
}

# capturer_ensemble ID ID NAME: the part of the screen that holds both windows.
capturer_ensemble() {
    local g1 h1 d1 b1 g2 h2 d2 b2 g h
    sleep 1
    read -r g1 h1 d1 b1 < <(etendue "$1")
    read -r g2 h2 d2 b2 < <(etendue "$2")
    g=$((g1 < g2 ? g1 : g2))
    h=$((h1 < h2 ? h1 : h2))
    import -silent -window root -crop "$(((d1 > d2 ? d1 : d2) - g))x$(((b1 > b2 ? b1 : b2) - h))+$g+$h" \
        +repage "$destination/$3$suffixe.png"
    echo "$destination/$3$suffixe.png"
}

# cliquer_design ID X Y: a click at twips X, Y of the design, at this scale.
cliquer_design() { cliquer_twips "$1" $(($2 * echelle)) $(($3 * echelle)); }

# The alarm armed for 07:30, the clock reading 07:29:40: the panel is shot well before the alarm
# minute, the notice in it. The clock sits at the right of the panel, which opens against it, at
# the same place on the screen whatever the scale.
printf '0,48,%d,%d,0,"07","30",1,0,0\r\n' $((3300 / echelle)) $((4500 / echelle)) >"$TRAVAIL/config.cfg"
fausser_heure 07:29:40 0
lancer_horloge "${HEURE_FAUSSE[@]}" QT_SCALE_FACTOR="$echelle"
horloge=$(attendre_fenetre '^Alarme 07:30$')
sleep 1
cliquer_design "$horloge" 300 300
PANNEAU=$(attendre_fenetre '^Reglages$')
if [ "$echelle" = 1 ]; then
    capturer_ensemble "$horloge" "$PANNEAU" capture
    # The AppStream file gives that picture's size.
    taille=$(identify -format '%wx%h' "$destination/capture.png")
    l=${taille%x*} h=${taille#*x}
    sed -i "s|<image type=\"source\" width=\"[0-9]*\" height=\"[0-9]*\">|<image type=\"source\" width=\"$l\" height=\"$h\">|" \
        "$racine/assets/org.example.HorlogeOrvo.metainfo.xml"
fi
capturer "$PANNEAU" reglages-alarme
cliquer_design "$PANNEAU" $((3255 * 3 / 6)) 150
capturer "$PANNEAU" reglages-options
cliquer_design "$PANNEAU" $((3255 * 5 / 6)) 150
capturer "$PANNEAU" reglages-a-propos
cliquer_design "$PANNEAU" 1600 3900 # OK
notice=$(attendre_fenetre '^Alarme  07:30$' 40)
capturer "$notice" avis-alarme
xdotool windowactivate --sync "$notice" key Return
fermer "$(attendre_fenetre '^Horloge Orvo$')"
