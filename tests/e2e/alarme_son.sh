#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The armed minute comes on a faked wall clock: the red notice opens titled with the minute, stays
# above the other windows, and the sound reaches the audio server on every tick; OK closes the
# notice and disarms the alarm in the settings file, and the audio stream leaves the server a few
# seconds after the last sound.
source "$(dirname "$0")/lib.sh"
demarrer_x
demarrer_pulse

printf '0,48,,0,0,"07","30",1,0,0\r\n' >"$TRAVAIL/config.cfg"
enregistrer "$PRIVE/son.raw"
# Every event of the audio server, a new stream for each sound the player starts; both listeners
# are there before the clock starts (a volume change shows the events are heard).
stdbuf -oL pactl subscribe >"$PRIVE/evenements.log" 2>&1 &
garder $!
entendu() {
    pactl set-sink-volume test 99%
    pactl set-sink-volume test 100%
    grep -q "'change' on sink" "$PRIVE/evenements.log"
}
attendre "$ATTENTE" entendu || echec "les événements du serveur audio n'arrivent pas"
attendre "$ATTENTE" sh -c '[ -n "$(pactl list short source-outputs)" ]' || echec "l'enregistreur n'écoute pas"
fausser_heure 07:30:00 2
lancer_horloge "${HEURE_FAUSSE[@]}"
horloge=$(attendre_fenetre '^Alarme 07:30$')

notice=$(attendre_fenetre '^Alarme  07:30$' 8)
attendre_etat "$notice" _NET_WM_STATE_ABOVE "la notice n'est pas au-dessus"
attendre_etat "$notice" _NET_WM_STATE_SKIP_TASKBAR "la notice est dans la barre des tâches"
# The sound plays: no second line under the caption.
[ "$(pixels_non_rouges "$notice" 8 41 171 15)" -eq 0 ] || echec "une ligne sous la légende alors que le son joue"
actions=$(xprop -id "$notice" _NET_WM_ALLOWED_ACTIONS)
if reduit_ou_agrandit "$actions" || grep -q RESIZE <<<"$actions"; then echec "actions de trop: $actions"; fi

# A client area of 2805 x 1440 twips, centred on the 1280 x 1024 screen with its frame (centred
# again once the frame is known, which the window manager may publish after showing it).
read -r largeur hauteur < <(xwininfo -id "$notice" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
[ "$largeur x $hauteur" = "187 x 96" ] || echec "zone client $largeur x $hauteur au lieu de 187 x 96"
centree() {
    local x y gauche droite haut bas
    read -r x y < <(origine_cadre "$notice")
    read -r gauche droite haut bas < <(cadre "$notice")
    ecart_x=$((x + (largeur + gauche + droite) / 2 - 640))
    ecart_y=$((y + (hauteur + haut + bas) / 2 - 512))
    [ "${ecart_x#-}" -le 1 ] && [ "${ecart_y#-}" -le 1 ]
}
attendre "$ATTENTE" centree || echec "notice décentrée de $ecart_x, $ecart_y"

# Raising the clock leaves the notice on top of the stacking order.
xdotool windowactivate "$horloge" 2>/dev/null || true
# The window manager raises the window it activates as it activates it: once active (where it
# lets the clock be), the stacking is the one to check.
attendre 5 sh -c "[ \"\$(xdotool getactivewindow)\" = $horloge ]" || true
pile=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/, /\n/g' | tail -n 1)
[ "$((pile))" -eq "$notice" ] || echec "la notice n'est pas en haut de la pile: $pile"

[ -n "$(pactl list short sink-inputs)" ] || echec "pas de flux sur le serveur audio pendant la sonnerie"

# Let a few ticks of the minute ring, then acknowledge between two ticks.
jusqua $(((FRONTIERE + 3) * 1000000000 + 400000000))
xdotool mousemove --window "$notice" 92 68 click 1
attendre "$ATTENTE" sh -c "! xdotool search --onlyvisible --name '^Alarme  07:30$' | grep -q ." \
    || echec "la notice est restée ouverte après OK"
# The ticks that follow in the minute stay silent.
sleep 2 # bounds an absence: two ticks that must not ring
signaler TERM "$ENREGISTREUR_PID"
wait "$ENREGISTREUR_PID" 2>/dev/null || true
# A stream left open, even idle, keeps the server and the clock busy all day.
attendre 8 sh -c '[ -z "$(pactl list short sink-inputs)" ]' \
    || echec "le flux reste ouvert après le son: $(pactl list short sink-inputs)"

[ "$(champ 8)" = 0 ] || echec "l'alarme reste armée dans config.cfg: $(cat "$TRAVAIL/config.cfg")"
attendre "$ATTENTE" sh -c "xdotool search --onlyvisible --name '^Horloge Orvo$' | grep -q ." \
    || echec "le titre de l'horloge n'est pas revenu à « Horloge Orvo »"

# One burst per tick of the ringing seconds before OK, each the whole embedded sound, one after
# the other. OK is pressed 0.4 s after the tick at 3 s, but on a loaded machine its click can
# arrive a second or more later, and more ticks ring: the ticks counted are those of the seconds
# of the minute begun when OK saved the disarmed alarm (the settings file's time). The tick of
# the last of them may come after OK if it is late, and the first sound may be replaced by the
# next one when the player reaches the server only after the next tick: one sound fewer than
# ticks, never more. Every sound started is a stream on the server and one whole burst in the
# recording. Their spacing is not checked here: the null sink's monitor records nothing while
# nothing plays, so the silences between bursts shrink in the recording, and on a loaded machine
# a tick lands a scheduling delay late. How evenly the bursts come is measured by
# bench/ponctualite_alarme.sh.
acquitte=$(stat -c %.3Y "$TRAVAIL/config.cfg" | tr -d .)
tics=$(((acquitte - FRONTIERE * 1000) / 1000 + 1))
[ "$acquitte" -ge $((FRONTIERE * 1000)) ] || echec "OK enregistré avant la minute: $acquitte"
flux=$(grep -c "'new' on sink-input" "$PRIVE/evenements.log" || true)
mapfile -t liste < <(salves "$PRIVE/son.raw")
[ "${#liste[@]}" -eq "$flux" ] || echec "${#liste[@]} salves pour $flux sons lancés: ${liste[*]}"
[ "$flux" -le "$tics" ] && [ "$flux" -ge $((tics - 1)) ] ||
    echec "$flux sons lancés pour $tics tics avant OK (OK à $acquitte, minute à $((FRONTIERE * 1000))): ${liste[*]}"
fin_precedente=""
for salve in "${liste[@]}"; do
    read -r debut duree <<<"$salve"
    awk -v d="$duree" 'BEGIN { exit !(d > 0.5 && d < 0.7) }' || echec "salve de $duree s: ${liste[*]}"
    if [ -n "$fin_precedente" ]; then
        awk -v f="$fin_precedente" -v d="$debut" 'BEGIN { exit !(d > f) }' \
            || echec "salve commencée avant la fin de la précédente: ${liste[*]}"
    fi
    fin_precedente=$(awk -v d="$debut" -v t="$duree" 'BEGIN { printf "%.3f", d + t }')
done

fermer "$horloge"
echo "ok: $flux sons pour $tics tics avant OK: ${liste[*]}"
