#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Dragging the frame's bottom-right corner outward grows the digits one point per size event,
# each step saved; the next tick fits the window back around the larger digits.
source "$(dirname "$0")/lib.sh"
demarrer_x
lancer_horloge
id=$(attendre_fenetre '^Horloge Orvo')
attendre 5 test -f "$TRAVAIL/config.cfg" || echec "pas de config.cfg après le démarrage"
sleep 1.2 # past the first refit

largeur_client() { xwininfo -id "$id" | sed -n 's/.*Width: *//p'; }
read -r x y < <(origine_cadre "$id")
read -r gauche droite haut bas < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
cx=$((x + gauche + $(largeur_client) + droite - 2))
cy=$((y + haut + $(xwininfo -id "$id" | sed -n 's/.*Height: *//p') + bas - 2))
[ "$(champ 2)" -eq 48 ] || echec "taille de départ $(champ 2) au lieu de 48"

# The drag must fall between two ticks: a tick refits the window and the drag's next size event
# then only records. Ticks land just after each second, so start 150 ms into one.
ms() { echo $((10#$(date +%N) / 1000000)); }
until [ "$(ms)" -ge 150 ] && [ "$(ms)" -lt 250 ]; do sleep 0.005; done

xdotool mousemove "$cx" "$cy" mousedown 1
tailles=()
for pas in 1 2 3 4 5; do
    xdotool mousemove $((cx + 10 * pas)) $((cy + 10 * pas))
    sleep 0.06
    tailles+=("$(champ 2)")
done
largeur_tiree=$(largeur_client)
xdotool mouseup 1
[ "$(ms)" -lt 900 ] || echec "le glissement a duré jusqu'au top suivant"

# openbox begins the drag at the first motion; the first size event after a refit only records
# the size; every later one steps the digits by one point and saves.
[ "${tailles[*]}" = "48 48 49 50 51" ] || echec "tailles enregistrées ${tailles[*]}"

# The next tick fits the window around the 51-point digits: narrower than the drag left it.
attendre 3 sh -c "[ \$(xwininfo -id $id | sed -n 's/.*Width: *//p') -lt $largeur_tiree ]" \
    || echec "la fenêtre ne s'est pas réajustée ($largeur_tiree px)"
wmctrl -i -c "$id"
attendre_fin "$HORLOGE_PID" 10
[ "$STATUT" -eq 0 ] || echec "statut de sortie $STATUT"
[ "$(champ 2)" -eq 51 ] || echec "taille finale $(champ 2) au lieu de 51"
echo "ok: ${tailles[*]} -> $(cat "$TRAVAIL/config.cfg")"
