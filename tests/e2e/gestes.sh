#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The tools that make the tests' gestures deliver each one, sent once: every click and close
# request reaches a small window of the test's own, which counts them. Without a window manager
# on a bare X server (where a tool that leaves before the server has read its events loses most
# of them), and on Xwayland under weston.
source "$(dirname "$0")/lib.sh"
demarrer_x sans-gestionnaire
"$ORVO_COMPTEUR_CLICS" >"$PRIVE/clics.log" 2>&1 &
garder $!
attendre 10 grep -q '^fenetre ' "$PRIVE/clics.log" || echec "pas de fenêtre témoin: $(cat "$PRIVE/clics.log")"
id=$(sed -n 's/^fenetre //p' "$PRIVE/clics.log")

# recus GENRE: how many events of that kind the window got.
recus() { grep -c "^$1\$" "$PRIVE/clics.log" || true; }
# plus_de GENRE N: the window got more than N events of that kind.
plus_de() { [ "$(recus "$1")" -gt "$2" ]; }

# geste_compte GENRE NOM COMMANDE...: one gesture, then its event must reach the window.
geste_compte() {
    local genre=$1 nom=$2 avant
    shift 2
    avant=$(recus "$genre")
    "$@" || echec "$nom: l'outil a échoué"
    attendre "$ATTENTE" plus_de "$genre" "$avant" || echec "$nom: pas reçu par la fenêtre"
    [ "$(recus "$genre")" -eq $((avant + 1)) ] || echec "$nom: reçu $(($(recus "$genre") - avant)) fois"
}

for i in $(seq 1 20); do
    geste_compte appui "clic $i de gestes-x11" "$ORVO_GESTES_X11" clic "$id" 5 5
done
for i in $(seq 1 5); do
    geste_compte fermeture "fermeture $i de gestes-x11" "$ORVO_GESTES_X11" fermer "$id"
done
if [ "$GESTIONNAIRE_FENETRES" != weston ]; then
    # xdotool's pointer goes through the XTest extension, to the window under it.
    for i in $(seq 1 20); do
        geste_compte appui "clic $i de xdotool" xdotool mousemove --window "$id" 5 5 click 1
    done
fi
echo "ok: $(recus appui) clics et $(recus fermeture) demandes de fermeture reçus, un par geste"
