#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The clock opens as a tool window in an empty folder; closing it through the window manager
# ends the program with status 0 and leaves one record with the position it was captured at.
source "$(dirname "$0")/lib.sh"
demarrer_x
lancer_horloge

id=$(attendre_fenetre '^Horloge Orvo')
attendre "$ATTENTE" test -f "$TRAVAIL/config.cfg" || echec "pas de config.cfg après le démarrage"

attendre_etat "$id" _NET_WM_STATE_SKIP_TASKBAR "la fenêtre est dans la barre des tâches"
actions=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS)
grep -q _NET_WM_ACTION_CLOSE <<<"$actions" || echec "pas de bouton de fermeture: $actions"
grep -q _NET_WM_ACTION_RESIZE <<<"$actions" || echec "la fenêtre n'est pas redimensionnable: $actions"
if reduit_ou_agrandit "$actions"; then echec "boutons de réduction ou d'agrandissement: $actions"; fi

# Move the window, then close it through the window manager.
deplacer "$id" 200 150
read -r x y < <(origine_cadre "$id")
fermer "$id"
verifier_record "$x" "$y" 48
echo "ok: $(cat "$TRAVAIL/config.cfg")"
