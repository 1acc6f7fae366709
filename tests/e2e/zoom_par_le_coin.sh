#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Dragging the frame's bottom-right corner outward grows the digits one point per size event,
# inward shrinks them, each step saved; the next tick fits the window back around the digits.
# The clock's time is held still between the test's steps (libfaketime), so that no tick falls
# in a drag; each tick the test needs, it makes by moving that time on, and sees on the face
# (seconds shown).
source "$(dirname "$0")/lib.sh"
demarrer_x
printf '0,48,,0,1,"00","00",0,0,0\r\n' >"$TRAVAIL/config.cfg"
heure_tenue
lancer_horloge "${HEURE_FAUSSE[@]}"
id=$(attendre_fenetre '^Horloge Orvo')
attendre 10 sh -c "xprop -id $id _NET_FRAME_EXTENTS | grep -q '= '" || echec "pas de cadre publié"
lu_par_l_horloge "$id"
tenir_heure

largeur_client() { xwininfo -id "$id" | sed -n 's/.*Width: *//p'; }
hauteur_client() { xwininfo -id "$id" | sed -n 's/.*Height: *//p'; }
image() { import -silent -window "$id" -depth 8 rgb:- 2>/dev/null | md5sum; }
image_changee() { [ "$(image)" != "$IMAGE" ]; }
# tic: one tick of the clock, made by moving its held time on by two seconds (a tick due a few
# milliseconds past a second boundary falls due within them), and seen on its seconds.
tic() {
    IMAGE=$(image)
    avancer_heure_tenue 2
    attendre 10 image_changee || echec "pas de top après avoir avancé l'heure de l'horloge"
    lu_par_l_horloge "$id"
}
tic # the first refit, around the frame now known
read -r gauche droite haut bas < <(cadre "$id")

# The first refit fits the frame, decorations included, around the 48-point digits: a 72-pixel
# line plus 400 twips is 1480 twips, 99 pixels; a frame taller than those 400 twips is added to
# the line whole, so the client area still holds it.
attendu=$((haut + bas > 27 ? 72 + haut + bas : 99))
ajustee() { [ $((haut + $(hauteur_client) + bas)) -eq "$attendu" ]; }
attendre 5 ajustee || echec "hauteur extérieure $((haut + $(hauteur_client) + bas)) px au lieu de $attendu"
tic # a tick more, which disarms the size tracking the refit armed

# glisser SENS: drags the bottom-right corner of the frame outward (1) or inward (-1) in five
# motions of 10 pixels, with the clock's time held (a tick refits the window, and the drag's next
# size event then only records); sets TAILLES to the size the file holds after each motion,
# LARGEURS to the client's width after each, and LARGEUR_TIREE to the width the drag left.
largeur_changee() { [ "$(largeur_client)" -ne "$1" ]; }
glisser() {
    local sens=$1 x y cx cy pas
    read -r x y < <(origine_cadre "$id")
    # Inside the frame's corner where it has a bottom edge to hold; mutter and KWin's Breeze draw
    # none on the sides and take the resize just outside the corner.
    local dedans=$((bas >= 3 ? -2 : 2))
    cx=$((x + gauche + $(largeur_client) + droite + dedans))
    cy=$((y + haut + $(hauteur_client) + bas + dedans))
    xdotool mousemove "$cx" "$cy" mousedown 1
    TAILLES=()
    LARGEURS=()
    local largeur precedente taille changements=0
    precedente=$(largeur_client)
    taille=$(champ 2)
    for pas in 1 2 3 4 5; do
        xdotool mousemove $((cx + sens * 10 * pas)) $((cy + sens * 10 * pas))
        # A motion that resizes shows in the client's width (openbox starts its drag at the
        # first motion and resizes at the next ones); the clock's save of it is waited for below.
        attendre 2 largeur_changee "$precedente" || true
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
    lu_par_l_horloge "$id"
}

# zoomer SENS: a drag, then its checks.
zoomer() {
    local sens=$1 avant attendu largeur depart pas
    avant=$(champ 2)
    depart=$(largeur_client)
    glisser "$sens"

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
    tic
    attendre 3 largeur_changee "$LARGEUR_TIREE" || echec "la fenêtre ne s'est pas réajustée ($LARGEUR_TIREE px)"
    # openbox may report the drag's end after that refit, which arms the size tracking again;
    # one more tick disarms it before the next drag.
    tic
}

zoomer 1
zoomer -1
finale=${TAILLES[4]}

fermer "$id"
[ "$(champ 2)" -eq "$finale" ] || echec "taille finale $(champ 2) au lieu de $finale"
echo "ok: $(cat "$TRAVAIL/config.cfg")"
