#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# "Toujours Dessus" puts the clock in the band above other windows exactly while it is ticked,
# in place: same window, same position, the panel keeping the focus. A stored flag starts the
# clock there.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/panneau.sh"
demarrer_x
lancer_horloge

horloge=$(attendre_fenetre '^Horloge Orvo$')
sleep 0.3 # bounds an absence: the clock does not put itself above within that time
! etat_contient "$horloge" _NET_WM_STATE_ABOVE || echec "l'horloge est dessus dès le départ"
read -r x0 y0 < <(origine_cadre "$horloge")
ouvrir_reglages "$horloge"
# The clicks go to the panel once the window manager has made it the active window, as it must be
# at the end: a click on a window not yet focused goes first through the window manager's
# click-to-focus grab.
attendre "$ATTENTE" sh -c "[ \"\$(xdotool getactivewindow)\" = $PANNEAU ]" ||
    echec "les réglages ne sont pas la fenêtre active à l'ouverture: $(xdotool getactivewindow 2>&1)"
onglet 1

# vu: what shows when the clock is not where it should be: its state, the flag the file holds
# (whether the click reached the box), the active window and what the pointer stands on.
vu() {
    echo "état: $(xprop -id "$horloge" _NET_WM_STATE | sed 's/.*= //'), drapeau enregistré: $(champ 10)," \
        "fenêtre active $(xdotool getactivewindow 2>&1), réglages $PANNEAU, pointeur: $(xdotool getmouselocation 2>&1)"
}

for attendu in 1 0; do
    cliquer_twips "$PANNEAU" 700 3300 # "Toujours Dessus"
    if [ "$attendu" = 1 ]; then
        attendre "$ATTENTE" etat_contient "$horloge" _NET_WM_STATE_ABOVE || echec "l'horloge n'est pas dessus ($(vu))"
    else
        attendre "$ATTENTE" sh -c "! xprop -id $horloge _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" \
            || echec "l'horloge reste dessus ($(vu))"
    fi
    attendre "$ATTENTE" sh -c "tail -c 3 '$TRAVAIL/config.cfg' | grep -q '^$attendu'" \
        || echec "le dernier champ n'est pas $attendu: $(cat "$TRAVAIL/config.cfg")"
    [ "$(fenetre '^Horloge Orvo$')" = "$horloge" ] || echec "l'horloge a changé de fenêtre"
    [ "$(origine_cadre "$horloge")" = "$x0 $y0" ] || echec "l'horloge a bougé: $(origine_cadre "$horloge")"
    [ "$(xdotool getactivewindow)" = "$PANNEAU" ] || echec "les réglages ont perdu le focus"
done

# Stored ticked, the flag takes effect at start-up.
cliquer_twips "$PANNEAU" 700 3300
attendre "$ATTENTE" etat_contient "$horloge" _NET_WM_STATE_ABOVE || echec "l'horloge n'est pas dessus ($(vu))"
cliquer_twips "$PANNEAU" 1600 3900 # OK
wmctrl -i -c "$horloge"
attendre_fin "$HORLOGE_PID" 10
lancer_horloge
horloge=$(attendre_fenetre '^Horloge Orvo$')
attendre "$ATTENTE" etat_contient "$horloge" _NET_WM_STATE_ABOVE || echec "le réglage enregistré n'est pas repris ($(vu))"
echo "ok"
