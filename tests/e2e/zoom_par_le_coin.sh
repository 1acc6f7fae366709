#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Dragging the frame's bottom-right corner outward grows the digits one point per size event,
# inward shrinks them, each step saved; the next tick fits the window back around the digits.
source "$(dirname "$0")/lib.sh"
demarrer_x
# The separator blinks: the face changes at every tick, which shows a tick has come.
printf '0,48,,0,0,"00","00",0,1,0\r\n' >"$TRAVAIL/config.cfg"
"$ORVO_COMPTEUR_SAUVEGARDES" "$TRAVAIL" config.cfg >"$PRIVE/sauvegardes.log" &
garder $!
attendre 10 grep -q '^pret$' "$PRIVE/sauvegardes.log" || echec "le compteur de sauvegardes n'écoute pas"
sauvegardes() { grep -c '^sauvegarde' "$PRIVE/sauvegardes.log" || true; }
lancer_horloge
id=$(attendre_fenetre '^Horloge Orvo')
attendre 10 encadree "$id" || echec "l'horloge n'est pas encadrée"

hauteur_client() { xwininfo -id "$id" | sed -n 's/.*Height: *//p'; }
taille_client() { xwininfo -id "$id" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }'; }
read -r gauche droite haut bas < <(cadre "$id")

# The first refit fits the frame, decorations included, around the 48-point digits: a 72-pixel
# line plus 400 twips is 1480 twips, 99 pixels; a frame taller than those 400 twips is added to
# the line whole, so the client area still holds it.
attendu=$((haut + bas > 27 ? 72 + haut + bas : 99))
ajustee() { [ $((haut + $(hauteur_client) + bas)) -eq "$attendu" ]; }
attendre "$ATTENTE" ajustee || echec "hauteur extérieure $((haut + $(hauteur_client) + bas)) px au lieu de $attendu"

# un_top_de_plus: waits until the clock has handled its X events so far, then until a whole tick
# has run since (the face changes twice: the first change may be a repaint still due). A size the
# window manager reported late (openbox may report the end of a drag after the refit that
# followed it) has then been fitted again, and the next size event only records.
un_top_de_plus() {
    lu_par_l_horloge "$id"
    attendre_changements "$id" 2 "$ATTENTE" || echec "la face ne change plus (pas de top $CHANGEMENT)"
}
un_top_de_plus

# glisser SENS: drags the bottom-right corner of the frame outward (1) or inward (-1): a motion of
# 10 pixels, beyond the window managers' drag thresholds, that begins the drag (openbox, icewm and
# xfwm4 begin it at that motion and do not follow it, metacity, KWin and mutter begin it at the
# press and do), then five motions, each made once, to 15, 20, 25, 30 and 35 pixels (the inward
# drag stays above KWin's least height); after each, waits until the frame has followed the pointer
# (or a tick's refit, seen as its saves, has put the window back around the digits) and the clock
# has handled it. Sets DIMENSIONS to the client's size after each motion, TAILLES to the size the
# file holds then, SAUVEGARDES to the saves made during the drag and LARGEUR_TIREE, HAUTEUR_TIREE
# to the size the drag left. A tick may fall during the drag: its refit saves (twice, one save
# for each dimension it sets), and the drag's next size event only records.
glisser() {
    local sens=$1 x y cx cy pas w h debut avant
    read -r x y < <(origine_cadre "$id")
    read -r w h < <(taille_client)
    # Inside the frame's corner where it has a bottom edge to hold; mutter and KWin's Breeze draw
    # none on the sides and take the resize just outside the corner.
    local dedans=$((bas >= 3 ? -2 : 2))
    cx=$((x + gauche + w + droite + dedans))
    cy=$((y + haut + h + bas + dedans))
    debut=$(sauvegardes)
    xdotool mousemove "$cx" "$cy" mousedown 1
    xdotool mousemove $((cx + sens * 10)) $((cy + sens * 10))
    TAILLES=()
    DIMENSIONS=()
    for pas in 1 2 3 4 5; do
        avant=$(sauvegardes)
        local d=$((sens * (10 + 5 * pas)))
        xdotool mousemove $((cx + d)) $((cy + d))
        suivi() { [ "$(taille_client)" = "$((w + d)) $((h + d))" ] || [ "$(sauvegardes)" -ge $((avant + 2)) ]; }
        attendre 10 suivi || echec "le cadre ne suit pas le pointeur: $(taille_client) au pas $pas"
        lu_par_l_horloge "$id"
        DIMENSIONS+=("$(taille_client)")
        TAILLES+=("$(champ 2)")
    done
    read -r LARGEUR_TIREE HAUTEUR_TIREE < <(taille_client)
    xdotool mouseup 1
    lu_par_l_horloge "$id"
    SAUVEGARDES=$(($(sauvegardes) - debut))
}

# zoomer SENS: a drag, then its checks.
zoomer() {
    local sens=$1 avant taille precedente largeur hauteur pl ph pas=0 attendus=0 i l0 h0
    avant=$(champ 2)
    read -r pl ph < <(taille_client)
    l0=$pl
    h0=$ph
    glisser "$sens"

    # Each size event of the drag steps the digits one point at most, the drag's way. The first
    # size event after a refit only records the size: that of the first motion or of the one that
    # began the drag, and the first after the refit of a tick that fell during the drag. Every later
    # one that found both dimensions moved the drag's way steps the digits by one point and saves.
    precedente=$avant
    for i in 0 1 2 3 4; do
        taille=${TAILLES[i]}
        read -r largeur hauteur <<<"${DIMENSIONS[i]}"
        [ "$taille" -eq "$precedente" ] || [ "$taille" -eq $((precedente + sens)) ] ||
            echec "tailles enregistrées ${TAILLES[*]} depuis $avant: un pas de plus d'un point ou à l'envers"
        [ "$taille" -eq "$precedente" ] || pas=$((pas + 1))
        [ $(((largeur - pl) * sens)) -le 0 ] || [ $(((hauteur - ph) * sens)) -le 0 ] ||
            attendus=$((attendus + 1))
        precedente=$taille
        pl=$largeur
        ph=$hauteur
    done
    # The saves that are not steps are those of refits during the drag: each may cost one step.
    local refits=$((SAUVEGARDES - pas))
    [ "$refits" -ge 0 ] || echec "$SAUVEGARDES sauvegardes pour $pas pas"
    [ "$pas" -le "$attendus" ] && [ "$pas" -ge $((attendus - 1 - refits)) ] && [ "$pas" -ge 1 ] ||
        echec "tailles enregistrées ${TAILLES[*]} depuis $avant ($pas pas) pour les tailles ${DIMENSIONS[*]}: $attendus mouvements, $refits sauvegardes d'ajustement"
    echo "ok: ${TAILLES[*]} (tailles ${DIMENSIONS[*]}, $refits sauvegardes d'ajustement)"

    # The next tick fits the window back around the digits, away from the size the pointer gave it
    # (35 pixels off in both dimensions; a tick may already have refitted it after the last motion,
    # so the size the drag left may be a refit), and around digits of their new size: bigger than
    # before the drag after an outward drag, smaller after an inward one (a face that kept its old
    # size would bring the window back to it).
    reajustee() {
        local lc hc
        read -r lc hc < <(taille_client)
        [ "$lc" -ne $((l0 + 35 * sens)) ] && [ "$hc" -ne $((h0 + 35 * sens)) ] &&
            [ $(((lc - l0) * sens)) -gt 0 ] && [ $(((hc - h0) * sens)) -gt 0 ]
    }
    attendre "$ATTENTE" reajustee || echec "la fenêtre ne s'est pas réajustée autour des chiffres de $(champ 2) points:" \
        "zone client $(taille_client | tr ' ' x), ${l0}x$h0 avant le glissement à $avant points, ${LARGEUR_TIREE}x$HAUTEUR_TIREE à sa fin"
    [ "$(champ 2)" -eq "${TAILLES[4]}" ] || echec "taille $(champ 2) après le réajustement au lieu de ${TAILLES[4]}"
    un_top_de_plus
}

zoomer 1
zoomer -1
finale=${TAILLES[4]}

fermer "$id"
[ "$(champ 2)" -eq "$finale" ] || echec "taille finale $(champ 2) au lieu de $finale"
echo "ok: $(cat "$TRAVAIL/config.cfg")"
