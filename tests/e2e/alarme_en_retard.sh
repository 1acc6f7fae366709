#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A clock frozen across its whole alarm minute, as a suspended machine leaves it: resumed at
# 07:31, it rings at once, its notice titled with the minute it opened in and saying how late it
# is on a second line; OK disarms it as on time.
source "$(dirname "$0")/lib.sh"
demarrer_x
demarrer_pulse

printf '0,48,,0,0,"07","30",1,0,0\r\n' >"$TRAVAIL/config.cfg"
enregistrer "$PRIVE/son.raw"
fausser_heure_mobile 07:29:50 3
lancer_horloge "${HEURE_FAUSSE[@]}"
horloge=$(attendre_fenetre '^Alarme 07:30$')

# Frozen from 07:29:53 to 07:31:03 on its clocks: 70 s, the whole armed minute. Its wall,
# monotonic and boot-time clocks move on together while it is stopped, as a real freeze of that
# length moves them.
jusqua $(((FRONTIERE + 3) * 1000000000))
signaler STOP "$HORLOGE_PID"
avancer_heure 70
signaler CONT "$HORLOGE_PID"

notice=$(attendre_fenetre '^Alarme  07:31$' 8)
attendre "$ATTENTE" sh -c '[ -n "$(pactl list short sink-inputs)" ]' \
    || echec "pas de flux sur le serveur audio pendant la sonnerie en retard"
[ "$(xwininfo -id "$notice" | awk '/Height:/ { print $2 }')" = 96 ] \
    || echec "la notice n'a pas sa hauteur d'une seule ligne sous la légende"
# The second line, "en retard de 1 min", is drawn between the caption and OK.
[ "$(pixels_non_rouges "$notice" 8 41 171 15)" -gt 0 ] || echec "pas de ligne sous la légende"
[ "$(champ 8)" = 1 ] || echec "l'alarme n'est plus armée avant OK"

# It rings on: a second burst of sound before OK.
deux_salves() { [ "$(salves "$PRIVE/son.raw" | wc -l)" -ge 2 ]; }
attendre 10 deux_salves || echec "pas de deuxième salve avant OK: $(salves "$PRIVE/son.raw" | tr '\n' ' ')"
xdotool mousemove --window "$notice" 92 68 click 1
attendre "$ATTENTE" sh -c "! xdotool search --onlyvisible --name '^Alarme  07:31$' | grep -q ." \
    || echec "la notice est restée ouverte après OK"
[ "$(champ 8)" = 0 ] || echec "l'alarme reste armée dans config.cfg: $(cat "$TRAVAIL/config.cfg")"
attendre "$ATTENTE" sh -c "xdotool search --onlyvisible --name '^Horloge Orvo$' | grep -q ." \
    || echec "le titre de l'horloge n'est pas revenu à « Horloge Orvo »"
signaler TERM "$ENREGISTREUR_PID"
wait "$ENREGISTREUR_PID" 2>/dev/null || true
mapfile -t liste < <(salves "$PRIVE/son.raw")
[ "${#liste[@]}" -ge 2 ] || echec "${#liste[@]} salves seulement: ${liste[*]}"

fermer "$horloge"
echo "ok: ${#liste[@]} salves"
