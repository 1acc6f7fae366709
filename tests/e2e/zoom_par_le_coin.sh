#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Dragging the frame's bottom-right corner outward grows the digits one point per size event,
# inward shrinks them, each step saved; the next tick fits the window back around the digits.
source "$(dirname "$0")/lib.sh"
demarrer_x
lancer_horloge
id=$(attendre_fenetre '^Horloge Orvo')
attendre 5 test -f "$TRAVAIL/config.cfg" || echec "pas de config.cfg après le démarrage"
attendre 10 sh -c "xprop -id $id _NET_FRAME_EXTENTS | grep -q '= '" || echec "l'horloge n'est pas encadrée"

largeur_client() { xwininfo -id "$id" | sed -n 's/.*Width: *//p'; }
hauteur_client() { xwininfo -id "$id" | sed -n 's/.*Height: *//p'; }
read -r gauche droite haut bas < <(cadre "$id")

# The first refit fits the frame, decorations included, around the 48-point digits: a 72-pixel
# line plus 400 twips is 1480 twips, 99 pixels; a frame taller than those 400 twips is added to
# the line whole, so the client area still holds it.
attendu=$((haut + bas > 27 ? 72 + haut + bas : 99))
ajustee() { [ $((haut + $(hauteur_client) + bas)) -eq "$attendu" ]; }
attendre 5 ajustee || echec "hauteur extérieure $((haut + $(hauteur_client) + bas)) px au lieu de $attendu"
sleep 1.1 # a tick more, which disarms the size tracking the refit armed

# glisser SENS: drags the bottom-right corner of the frame outward (1) or inward (-1) in five
# motions of 10 pixels, between two ticks (a tick refits the window, and the drag's next size
# event then only records); sets TAILLES to the size the file holds after each motion, LARGEURS
# to the client's width after each, and LARGEUR_TIREE to the width the drag left. False when a
# tick fell during the drag.
ms() { echo $((10#$(date +%N) / 1000000)); }
glisser() {
    local sens=$1 x y cx cy pas debut
    read -r x y < <(origine_cadre "$id")
    # Inside the frame's corner where it has a bottom edge to hold; mutter and KWin's Breeze draw
    # none on the sides and take the resize just outside the corner.
    local dedans=$((bas >= 3 ? -2 : 2))
    cx=$((x + gauche + $(largeur_client) + droite + dedans))
    cy=$((y + haut + $(hauteur_client) + bas + dedans))
    # Ticks land just after each second: start 150 ms into one.
    until [ "$(ms)" -ge 150 ] && [ "$(ms)" -lt 250 ]; do sleep 0.005; done
    debut=$(date +%s)
    xdotool mousemove "$cx" "$cy" mousedown 1
    TAILLES=()
    LARGEURS=()
    local largeur precedente taille changements=0
    precedente=$(largeur_client)
    taille=$(champ 2)
    for pas in 1 2 3 4 5; do
        xdotool mousemove $((cx + sens * 10 * pas)) $((cy + sens * 10 * pas))
        sleep 0.06
        largeur=$(largeur_client)
        if [ "$largeur" -ne "$precedente" ]; then
            changements=$((changements + 1))
            # From the second size event on, a step is due: on a loaded machine the clock may
            # take a while to save it (a missing step still shows, after the wait).
            [ "$changements" -lt 2 ] ||
                attendre 1 sh -c "[ \"\$(cut -d, -f2 '$TRAVAIL/config.cfg')\" != '$taille' ]" || true
        fi
        precedente=$largeur
        taille=$(champ 2)
        TAILLES+=("$taille")
        LARGEURS+=("$largeur")
    done
    LARGEUR_TIREE=$(largeur_client)
    xdotool mouseup 1
    [ "$(date +%s)" -eq "$debut" ]
}

# zoomer SENS: a drag between two ticks (retried when a tick fell during it), then its checks.
zoomer() {
    local sens=$1 reussi=non essai avant attendu largeur depart pas
    for essai in 1 2 3; do
        avant=$(champ 2)
        depart=$(largeur_client)
        if glisser "$sens"; then reussi=oui; break; fi
        echo "essai $essai : un top est tombé pendant le glissement, on recommence"
        sleep 1.2 # the refit that follows
    done
    [ "$reussi" = oui ] || echec "aucun glissement entre deux tops"

    # openbox begins the drag at the first motion, metacity and icewm at the press: the first
    # size event after a refit only records the size; every later one steps the digits by one
    # point and saves.
    # A motion that brought no size event (mutter may fold one into the next) steps nothing.
    attendu=""
    pas=-1
    local precedente=$depart
    for largeur in "${LARGEURS[@]}"; do
        [ "$largeur" -eq "$precedente" ] || pas=$((pas + 1))
        precedente=$largeur
        attendu+="${attendu:+ }$((avant + sens * (pas > 0 ? pas : 0)))"
    done
    [ "${TAILLES[*]}" = "$attendu" ] || echec "tailles enregistrées ${TAILLES[*]} au lieu de $attendu"
    echo "ok: ${TAILLES[*]}"

    # The next tick fits the window back around the digits, away from where the drag left it.
    attendre 3 sh -c "[ \$(xwininfo -id $id | sed -n 's/.*Width: *//p') -ne $LARGEUR_TIREE ]" ||
        echec "la fenêtre ne s'est pas réajustée ($LARGEUR_TIREE px)"
    # openbox may report the drag's end after that refit, which arms the size tracking again;
    # one more tick disarms it before the next drag.
    sleep 1.1
}

zoomer 1
zoomer -1
finale=${TAILLES[4]}

fermer "$id"
[ "$(champ 2)" -eq "$finale" ] || echec "taille finale $(champ 2) au lieu de $finale"
echo "ok: $(cat "$TRAVAIL/config.cfg")"
