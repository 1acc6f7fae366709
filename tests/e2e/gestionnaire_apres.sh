#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A clock started before its window manager: it shows the time at once without any frame, and
# once the window manager has come it is typed and framed for it like a clock started under it:
# out of the taskbar, no minimise or maximise, the whole face inside the client area.
source "$(dirname "$0")/lib.sh"
demarrer_x sans-gestionnaire
lancer_horloge
id=$(attendre_fenetre '^Horloge Orvo')
attendre "$ATTENTE" test -f "$TRAVAIL/config.cfg" || echec "pas de config.cfg sans gestionnaire de fenêtres"

demarrer_gestionnaire
attendre 10 encadree "$id" ||
    echec "$GESTIONNAIRE_FENETRES n'a pas encadré l'horloge"
attendre "$ATTENTE" sh -c "xprop -id $id _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_CLOSE" ||
    echec "pas d'actions publiées"
# The refit around the new frame.
attendre 10 sh -c "[ \$(xwininfo -id $id | sed -n 's/.*Height: *//p') -ge 72 ]" || true
actions=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS)
if reduit_ou_agrandit "$actions"; then echec "boutons de réduction ou d'agrandissement: $actions"; fi
attendre_etat "$id" _NET_WM_STATE_SKIP_TASKBAR "la fenêtre est dans la barre des tâches"
hauteur=$(xwininfo -id "$id" | sed -n 's/.*Height: *//p')
[ "$hauteur" -ge 72 ] || echec "zone client de $hauteur px de haut pour un cadran de 72"
echo "ok: $GESTIONNAIRE_FENETRES après l'horloge: $(sed 's/.*= //' <<<"$actions" | tr -d '\n'), client de $hauteur px"
fermer "$id"
