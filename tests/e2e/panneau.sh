#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Steps shared by the end-to-end tests of the settings panel (sourced after lib.sh).

# cliquer_twips ID X Y: a left click at twips X, Y of the window's client area.
cliquer_twips() {
    cliquer "$1" $(($2 / 15)) $(($3 / 15))
}

# ouvrir_reglages ID_HORLOGE: a click on the face; sets PANNEAU to the panel's window id.
ouvrir_reglages() {
    geste_jusqua 20 "xdotool search --onlyvisible --name '^Reglages\$' | grep -q ." \
        cliquer_twips "$1" 300 300 || echec "pas de fenêtre « ^Reglages$ »"
    PANNEAU=$(fenetre '^Reglages$')
}

# fermer_reglages: a click on the panel's OK; the panel must go.
fermer_reglages() {
    geste_jusqua "$ATTENTE" "! xdotool search --onlyvisible --name '^Reglages\$' | grep -q ." \
        cliquer_twips "$PANNEAU" 1600 3900 || echec "OK n'a pas fermé les réglages"
}

# onglet N: shows tab N (0 to 2) of the panel; the three tabs share its width.
onglet() {
    cliquer_twips "$PANNEAU" $((3255 * (2 * $1 + 1) / 6)) 150
}

actions() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS; }
