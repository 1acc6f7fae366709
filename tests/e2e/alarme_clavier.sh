#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The notice opens above every window without taking the keyboard from the window the user is
# typing in: the keystrokes that follow still reach that window and the notice stays open. Where
# the window manager gives it the keyboard anyway (fluxbox), keys typed for the other window in
# the second before and after it opens still never acknowledge the alarm. Once the user comes to
# the notice, Enter acknowledges it; in the settings panel, Up in the hour box steps the hour and
# Escape closes the panel.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/panneau.sh"
demarrer_x
demarrer_pulse

printf '0,48,,0,0,"07","30",1,0,0\r\n' >"$TRAVAIL/config.cfg"
fausser_heure 07:30:00 5
lancer_horloge "${HEURE_FAUSSE[@]}"
horloge=$(attendre_fenetre '^Alarme 07:30$')

# Another program, which logs every key it gets, has the keyboard when the alarm comes.
xev -event keyboard -geometry 200x100+900+50 >"$PRIVE/touches.log" 2>&1 &
garder $!
autre=$(attendre_fenetre '^Event Tester$')
xdotool windowactivate --sync "$autre"
attendre "$ATTENTE" sh -c "[ \"\$(xdotool getwindowfocus)\" = $autre ]" || echec "l'autre fenêtre n'a pas le focus"

# The user types on from a second before the alarm's minute to a second after the notice opens.
jusqua $(((FRONTIERE - 1) * 1000000000))
[ "$(xdotool getwindowfocus)" = "$autre" ] || echec "l'autre fenêtre a perdu le focus avant l'alarme"
notice=
fin=$(((FRONTIERE + 10) * 1000000000))
while [ "$(date +%s%N)" -lt "$fin" ]; do
    xdotool key Return space Escape
    if [ -z "$notice" ]; then
        notice=$(fenetre '^Alarme  07:30$' || true)
        [ -z "$notice" ] || fin=$(($(date +%s%N) + 1000000000))
    fi
done
[ -n "$notice" ] || echec "pas de notice"
attendre_etat "$notice" _NET_WM_STATE_ABOVE "la notice n'est pas au-dessus"
# Shown, above the other program's window, which the window manager keeps active.
pile=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/, /\n/g' | tail -n 1)
[ "$((pile))" -eq "$notice" ] || echec "la notice n'est pas en haut de la pile: $pile"
xwininfo -id "$notice" | grep -q 'Map State: IsViewable' || echec "la notice n'est pas affichée"
xdotool search --onlyvisible --name '^Alarme  07:30$' | grep -q "$notice" \
    || echec "une touche pour l'autre fenêtre a fermé la notice"
[ "$(champ 8)" = 1 ] || echec "l'alarme a été désarmée sans OK"
if [ "$GESTIONNAIRE_FENETRES" = fluxbox ]; then
    # WORKAROUND: fluxbox gives every new window the keyboard, whatever the window asks.
    xdotool windowactivate --sync "$autre"
    attendre "$ATTENTE" sh -c "[ \"\$(xdotool getwindowfocus)\" = $autre ]" || echec "l'autre fenêtre ne reprend pas le focus"
else
    [ "$(xdotool getwindowfocus)" = "$autre" ] || echec "la notice a pris le focus: $(xdotool getwindowfocus)"
fi
: >"$PRIVE/touches.log"
xdotool key Return space Escape
attendre "$ATTENTE" grep -q 'keysym 0xff1b, Escape' "$PRIVE/touches.log" \
    || echec "les touches ne sont pas arrivées à l'autre fenêtre: $(cat "$PRIVE/touches.log")"
for touche in Return space; do
    grep -q "keysym 0x[0-9a-f]*, $touche" "$PRIVE/touches.log" || echec "$touche n'est pas arrivée à l'autre fenêtre"
done
xdotool search --onlyvisible --name '^Alarme  07:30$' | grep -q "$notice" \
    || echec "une touche pour l'autre fenêtre a fermé la notice"
[ "$(champ 8)" = 1 ] || echec "l'alarme a été désarmée sans OK"

# The user comes to the notice with a click on it, off its OK: Enter acknowledges it.
cliquer "$notice" 20 20
attendre "$ATTENTE" sh -c "[ \"\$(xdotool getwindowfocus)\" = $notice ]" || echec "la notice ne prend pas le focus"
[ "$(champ 8)" = 1 ] || echec "un clic à côté de OK a désarmé l'alarme"
xdotool key Return
attendre "$ATTENTE" sh -c "! xdotool search --onlyvisible --name '^Alarme  07:30$' | grep -q ." \
    || echec "Entrée n'a pas fermé la notice"
attendre "$ATTENTE" sh -c "[ \"\$(cut -d, -f8 <'$TRAVAIL/config.cfg')\" = 0 ]" \
    || echec "l'alarme reste armée: $(cat "$TRAVAIL/config.cfg")"
horloge=$(attendre_fenetre '^Horloge Orvo$')

# In the panel: Up in the hour box steps the hour, Escape presses OK.
ouvrir_reglages "$horloge"
cliquer_twips "$PANNEAU" 1200 1020 # the hour box
xdotool key Up
attendre "$ATTENTE" sh -c "[ \"\$(cut -d, -f6 <'$TRAVAIL/config.cfg')\" = '\"08\"' ]" \
    || echec "Haut n'a pas avancé l'heure: $(cat "$TRAVAIL/config.cfg")"
xdotool key Escape
attendre "$ATTENTE" sh -c "! xdotool search --onlyvisible --name '^Reglages$' | grep -q ." \
    || echec "Échap n'a pas fermé les réglages"

fermer "$horloge"
echo "ok"
