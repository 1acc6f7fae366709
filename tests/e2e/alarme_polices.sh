#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The alarm's notice is drawn in fonts the clock has already loaded: once the notice has been shown
# and acknowledged, the clock has no font file mapped that it did not map before the alarm (a font
# loaded for the notice alone would stay loaded, with its caches, for the rest of the run).
source "$(dirname "$0")/lib.sh"
demarrer_x
demarrer_pulse

# polices: the font files the clock has mapped, one a line.
polices() {
    awk '$6 ~ /\.([Tt][Tt][Ff]|[Oo][Tt][Ff]|[Tt][Tt][Cc]|[Oo][Tt][Cc]|[Pp][Ff][AaBb]|[Pp][Cc][Ff])(\.gz)?$/ { print $6 }' \
        "/proc/$HORLOGE_PID/maps" | sort -u
}

# Started half an hour before its alarm, so that it has drawn its face long before the minute,
# then moved on to a few seconds before it.
printf '0,48,,0,0,"07","30",1,0,0\r\n' >"$TRAVAIL/config.cfg"
fausser_heure_mobile 07:00:00 0
lancer_horloge "${HEURE_FAUSSE[@]}"
horloge=$(attendre_fenetre '^Alarme 07:30$')
face_chargee() { [ -n "$(polices)" ]; }
attendre 10 face_chargee || echec "l'horloge n'a chargé aucune police pour son cadran"
polices >"$PRIVE/avant"
avancer_heure $((29 * 60 + 57 - ($(date +%s) - FRONTIERE)))

notice=$(attendre_fenetre '^Alarme  07:30$' 10)
# OK drawn (720, 840; 1335 x 375 twips), with its caption.
ok_dessine() { [ "$(pixels_non_rouges "$notice" 48 56 89 25)" -gt 0 ]; }
attendre "$ATTENTE" ok_dessine || echec "OK n'est pas dessiné sur la notice"
xdotool mousemove --window "$notice" 92 68 click 1
attendre "$ATTENTE" sh -c "! xdotool search --onlyvisible --name '^Alarme  07:30$' | grep -q ." \
    || echec "la notice est restée ouverte après OK"
polices >"$PRIVE/apres"
nouvelles=$(comm -13 "$PRIVE/avant" "$PRIVE/apres")
[ -z "$nouvelles" ] || echec "polices chargées pour la notice: $nouvelles (avant: $(cat "$PRIVE/avant"))"
fermer "$horloge"
echo "ok: $(wc -l <"$PRIVE/avant") fichiers de police, aucun de plus après la notice"
