#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# On X11 the face keeps its characters' pictures on the X server and has the server copy the
# changed ones: what the window shows is, pixel for pixel, the face the offscreen platform draws
# at the same time of day, through changes of one character to all of them. With "perte", the
# pictures are then freed behind the clock's back (another client may free them): the next change
# fails on the server and the face is painted by the toolkit from then on, still exact, keeping
# no picture on the server any more.
# Arguments: the executable, the size in points, the scale (1 or 2), and "perte" or nothing.
# ORVO_RENDU_CADRAN and ORVO_CASES_SERVEUR name the two programs it uses
# (tests/e2e/rendu_cadran.cpp and tests/e2e/cases_serveur.cpp).
source "$(dirname "$0")/lib.sh"
POINTS="$2"
ECHELLE="$3"
PERTE="${4:-}"
ECHELLES=()
[ "$ECHELLE" = 1 ] || ECHELLES=(QT_SCALE_FACTOR="$ECHELLE")
demarrer_x

# The clock's wall clock stands at the time the file holds, and moves when it is rewritten; its
# timers keep the true monotonic clock.
bibliotheque=$(dpkg -L libfaketime | grep '/libfaketime\.so\.1$' | head -n 1)
[ -n "$bibliotheque" ] || echec "libfaketime introuvable"
a_l_heure() { printf '2026-12-22 %s\n' "$1" >"$PRIVE/heure"; }
a_l_heure 10:00:00
printf '0,%s,,0,1,"00","00",0,0,0\r\n' "$POINTS" >"$TRAVAIL/config.cfg"
# File dates stay true, as fausser_heure says why.
lancer_horloge "${ECHELLES[@]}" LD_PRELOAD="$bibliotheque" FAKETIME_TIMESTAMP_FILE="$PRIVE/heure" \
    FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1
id=$(attendre_fenetre '^Horloge Orvo')

# attendu HEURE: the offscreen face at that time, into $PRIVE/attendu.png; sets L and H, its
# size in device pixels.
attendu() {
    local dossier
    dossier=$(mktemp -d -p "$PRIVE")
    # Bounded like the waits' tries: a render that hangs ends the test with its own message.
    (cd "$dossier" && env QT_QPA_PLATFORM=offscreen "${ECHELLES[@]}" timeout "$ATTENTE" \
        "$ORVO_RENDU_CADRAN" "$POINTS" "$1" "$PRIVE/attendu.png") ||
        echec "pas de rendu hors écran à $1 (statut $?, 124: arrêté au bout de $ATTENTE s)"
    read -r L H < <(timeout "$ATTENTE" identify -format '%w %h\n' "$PRIVE/attendu.png") ||
        echec "taille du rendu hors écran illisible à $1"
}

# montre HEURE: sets the clock's time and waits until its face shows exactly the offscreen face.
montre() {
    attendu "$1"
    a_l_heure "$1"
    local saisie="import -silent -window $id -depth 8 -crop ${L}x$H+0+0 +repage png:$PRIVE/ecran.png"
    if ! attendre 15 sh -c "$saisie && compare -metric AE $PRIVE/ecran.png $PRIVE/attendu.png null:"; then
        echec "à $1 le cadran n'est pas celui du rendu hors écran" \
            "($(compare -metric AE "$PRIVE/ecran.png" "$PRIVE/attendu.png" null: 2>&1) pixels)"
    fi
}

cases() { "$ORVO_CASES_SERVEUR" "$1" "$id" "$H"; }

# couvrir: a window over the face, then gone. The toolkit answers the expose from its own copy of
# the window, which must by then hold what the server drew there.
couvrir() {
    local dessus x y taille
    read -r x y < <(origine_cadre "$id")
    taille=$(taille_exterieure "$id")
    xmessage -name orvo-dessus -geometry "$taille+$x+$y" dessus >/dev/null 2>&1 &
    dessus=$!
    garder "$dessus"
    attendre 10 sh -c "xdotool search --onlyvisible --classname '^orvo-dessus$' | grep -q ." ||
        echec "pas de fenêtre au-dessus du cadran"
    signaler TERM "$dessus"
    wait "$dessus" 2>/dev/null || true
    attendre 10 sh -c "! xdotool search --onlyvisible --classname '^orvo-dessus$' | grep -q ." ||
        echec "la fenêtre au-dessus du cadran est restée"
}

# One character, two, the four of the minutes and seconds, and all six; a change of one after
# the face was covered and uncovered.
for heure in 10:00:00 10:00:01 10:00:02 10:09:59 10:10:00 19:59:59 couvrir 19:59:58 20:00:00 \
    23:59:59 00:00:00 00:00:01; do
    if [ "$heure" = couvrir ]; then couvrir; else montre "$heure"; fi
done
gardees=$(cases compter)
[ "$gardees" -ge 8 ] || echec "$gardees images gardées sur le serveur, au moins 8 attendues"

if [ "$PERTE" = perte ]; then
    perdues=$(cases perdre)
    [ "$perdues" = "$gardees" ] || echec "$perdues images libérées sur $gardees"
    for heure in 00:00:02 21:43:57 21:43:58 08:36:12; do
        montre "$heure"
    done
    grep -q "X error" "$PRIVE/sortie.log" || echec "la perte n'a pas été dite: $(cat "$PRIVE/sortie.log")"
    [ "$(cases compter)" = 0 ] || echec "des images sont de nouveau gardées sur le serveur après la perte"
fi
vivant "$HORLOGE_PID" || echec "l'horloge s'est arrêtée: $(cat "$PRIVE/sortie.log")"
fermer "$id"
echo "ok: ${POINTS} pt, échelle $ECHELLE${PERTE:+, perte}: $gardees images gardées, ${L}x$H"
