#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a screen reader is told, read from the accessibility bus as one reads it: the clock is a
# window whose face says the time and is pressed as clicked; the notice, as it opens without the
# focus, is announced at once as an alert with the time and its text, and its OK is pressed from
# the bus; the panel is a dialog whose hour spin says the hour as it is and steps it.
source "$(dirname "$0")/lib.sh"
LECTEUR=(/usr/bin/python3 "$(dirname "$0")/lecteur_atspi.py")
demarrer_x
demarrer_atspi

# lignes MOTIF: the lines of the accessible tree that match the extended regular expression.
arbre() { "${LECTEUR[@]}" arbre; }
dans_l_arbre() {
    attendre 10 sh -c "$(printf '%q ' "${LECTEUR[@]}") arbre | grep -qE \"\$1\"" _ "$1"
}

# Listening before the clock starts: nothing it says is missed.
"${LECTEUR[@]}" evenements "$PRIVE/evenements" &
garder $!
attendre 10 grep -qx pret "$PRIVE/evenements" || echec "le lecteur n'écoute pas le bus"

printf '0,48,,0,0,"07","30",1,0,0\r\n' >"$TRAVAIL/config.cfg"
fausser_heure 07:30:00 4
lancer_horloge "${HEURE_FAUSSE[@]}"
horloge=$(attendre_fenetre '^Alarme 07:30$')
dans_l_arbre $'^1\tframe\tAlarme 07:30\t' || echec "l'horloge n'est pas une fenêtre: $(arbre)"
dans_l_arbre $'^2\tlabel\t07[ :]29\tClic Options\t\tPress' \
    || echec "le cadran ne dit pas l'heure ou ne s'actionne pas: $(arbre)"

# The notice opens without the focus; the alert is told at once, with the time and its text.
notice=$(attendre_fenetre '^Alarme  07:30$' 10)
attendre "$ATTENTE" grep -qP '^object:state-changed:showing\t1\talert\tAlarme  07:30\tAlarme 1' \
    "$PRIVE/evenements" || echec "pas d'alerte annoncée: $(cat "$PRIVE/evenements")"
attendre "$ATTENTE" grep -qP '^object:state-changed:showing\t1\tnotification\tAlarme 1\tAlarme  07:30$' \
    "$PRIVE/evenements" || echec "le message de l'avis n'est pas annoncé: $(cat "$PRIVE/evenements")"
[ "$(xdotool getwindowfocus)" != "$notice" ] || echec "l'avis a pris le focus"
dans_l_arbre $'^2\tpush button\tOK\t\t\tPress' || echec "pas de bouton OK dans l'avis: $(arbre)"

# OK pressed from the bus acknowledges it.
"${LECTEUR[@]}" agir 'push button' '^OK$' Press
attendre "$ATTENTE" sh -c "[ \"\$(cut -d, -f8 <'$TRAVAIL/config.cfg')\" = 0 ]" \
    || echec "OK par le bus n'a pas désarmé l'alarme: $(cat "$TRAVAIL/config.cfg")"
attendre_fenetre '^Horloge Orvo$' >/dev/null

# The face pressed from the bus opens the panel, a dialog.
"${LECTEUR[@]}" agir label '^07[ :]3[01]$' Press
attendre_fenetre '^Reglages$' >/dev/null
dans_l_arbre $'^1\tdialog\tReglages\t' || echec "les réglages ne sont pas un dialogue: $(arbre)"
dans_l_arbre $'\tspin button\tRégler l\'heure de l\'alarme 1\t\t7 \\[0\\.\\.23\\]\tIncrease,Decrease' \
    || echec "le spin de l'heure ne dit pas l'heure: $(arbre)"
dans_l_arbre $'\ttext\tHeure de l\'alarme 1\t' || echec "la case de l'heure n'est pas nommée: $(arbre)"
"${LECTEUR[@]}" agir 'spin button' "^Régler l'heure de l'alarme 1$" Increase
attendre "$ATTENTE" sh -c "[ \"\$(cut -d, -f6 <'$TRAVAIL/config.cfg')\" = '\"08\"' ]" \
    || echec "Increase n'a pas avancé l'heure: $(cat "$TRAVAIL/config.cfg")"
dans_l_arbre $'\tspin button\tRégler l\'heure de l\'alarme 1\t\t8 \\[0\\.\\.23\\]' \
    || echec "le spin ne dit pas la nouvelle heure: $(arbre)"

touch "$PRIVE/evenements.fin"
horloge=$(fenetre '^Horloge Orvo$')
"${LECTEUR[@]}" agir 'push button' '^OK$' Press
attendre "$ATTENTE" sh -c "! xdotool search --onlyvisible --name '^Reglages\$' | grep -q ." \
    || echec "OK n'a pas fermé les réglages"
fermer "$horloge"
echo "ok"
