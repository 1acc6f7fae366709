#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The desktop session, through a real session manager (XSMP over ICE, the tests' own): a save of
# the session, local or global, and a logout that is then cancelled save the record and keep the
# clock running; the end of the session (a logout's save, then Die) saves and ends it with
# status 0, even while the settings panel is open.
# Usage: session.sh CLOCK SESSION_MANAGER_PROGRAM
source "$(dirname "$0")/lib.sh"
GESTIONNAIRE="$2"
demarrer_x
export ICEAUTHORITY="$PRIVE/iceauthority"
: >"$ICEAUTHORITY"

mkfifo "$PRIVE/ordres"
"$GESTIONNAIRE" <"$PRIVE/ordres" >"$PRIVE/rapports" 2>&1 &
garder $!
exec 7>"$PRIVE/ordres"
attendre 10 grep -q '^SESSION_MANAGER=' "$PRIVE/rapports" \
    || echec "le gestionnaire de session n'a pas démarré: $(cat "$PRIVE/rapports")"
SESSION_MANAGER=$(sed -n 's/^SESSION_MANAGER=//p' "$PRIVE/rapports")
export SESSION_MANAGER

ordre() { echo "$1" >&7; }
# rapport LIGNE N: waits for the manager's N-th report LIGNE.
rapport() {
    attendre 10 sh -c "[ \$(grep -cx '$1' '$PRIVE/rapports') -ge $2 ]" \
        || echec "pas de rapport « $1 » n°$2: $(tr '\n' ' ' <"$PRIVE/rapports")"
}
# deplacer_client ID X Y: moves the window (its client area) there, once, waits until it stands
# there (within a pixel) and the clock has handled the move, and sets X and Y to the frame's
# origin.
client_en() {
    local cx cy
    cx=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p')
    cy=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left Y: *//p')
    [ $((cx - $2)) -ge -1 ] && [ $((cx - $2)) -le 1 ] && [ $((cy - $3)) -ge -1 ] && [ $((cy - $3)) -le 1 ]
}
deplacer_client() {
    xdotool windowmove "$1" "$2" "$3"
    attendre 10 client_en "$1" "$2" "$3" ||
        echec "la fenêtre ne va pas en $2,$3 (elle est en $(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left [XY]: *//p' | paste -sd,))"
    lu_par_l_horloge "$1"
    read -r X Y < <(origine_cadre "$1")
}
vivante() {
    sleep 0.5 # bounds an absence: a clock that stops on the request stops within it
    vivant "$HORLOGE_PID" || echec "$1 : l'horloge s'est arrêtée"
    [ -n "$(fenetre '^Horloge Orvo')" ] || echec "$1 : plus de fenêtre"
}

lancer_horloge
id=$(attendre_fenetre '^Horloge Orvo')
rapport 'enregistre .*' 1
attendre "$ATTENTE" test -f "$TRAVAIL/config.cfg" || echec "pas de config.cfg après le démarrage"

# Saves of the session: each saves the place the window stands at, and the clock runs on.
faits=0
for cas in "sauve-locale|100 100" "sauve-globale|220 140"; do
    IFS='|' read -r demande place <<<"$cas"
    read -r gauche haut <<<"$place"
    deplacer_client "$id" "$gauche" "$haut"
    ordre "$demande"
    faits=$((faits + 1))
    rapport 'fait 1' "$faits"
    verifier_record "$X" "$Y"
    vivante "$demande"
    echo "ok $demande: enregistré, l'horloge tourne: $(cat "$TRAVAIL/config.cfg")"
done

# A logout, saved and then cancelled: saved, and the clock runs on and still closes normally.
deplacer_client "$id" 340 180
ordre sauve-fin
faits=$((faits + 1))
rapport 'fait 1' "$faits"
verifier_record "$X" "$Y"
ordre annule
vivante "déconnexion annulée"
echo "ok déconnexion annulée: l'horloge tourne: $(cat "$TRAVAIL/config.cfg")"
deplacer_client "$id" 260 220
fermer "$id"
verifier_record "$X" "$Y"
rapport 'ferme' 1
echo "ok fermée ensuite: $(cat "$TRAVAIL/config.cfg")"

# The end of the session while the settings panel is open (the clock then refuses its close box).
lancer_horloge
id=$(attendre_fenetre '^Horloge Orvo')
rapport 'enregistre .*' 2
xdotool mousemove --window "$id" 40 30 click 1
attendre_fenetre '^Reglages' >/dev/null
ordre sauve-fin
faits=$((faits + 1))
rapport 'fait 1' "$faits"
# While the panel is open the clock refuses a move and stays where the save found it; the close
# that Die runs records that place.
read -r X Y < <(origine_cadre "$id")
xdotool windowmove "$id" 480 340
sleep 1.2 # bounds an absence: the move refused, a tick that would record it comes within it
[ "$(origine_cadre "$id")" = "$X $Y" ] ||
    echec "l'horloge a bougé pendant que les réglages sont ouverts: $(origine_cadre "$id") au lieu de $X $Y"
ordre meurs
attendre_fin_normale "$HORLOGE_PID"
verifier_record "$X" "$Y"
echo "ok fin de session, réglages ouverts: statut 0, $(cat "$TRAVAIL/config.cfg")"
ordre fin
