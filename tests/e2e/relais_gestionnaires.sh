#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Window managers take over from each other while the clock runs with its panel and its notice
# open: openbox, then metacity, which is then killed, leaving none, then icewm, then openbox
# again. Each new one frames all three windows whole, and they keep working: the panel's OK
# closes it, the notice's OK disarms the alarm, and the clock closes through its frame.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/panneau.sh"
[ "$GESTIONNAIRE_FENETRES" = openbox ] || echec "à lancer sous openbox, le premier du relais"
demarrer_x
printf '0,48,3000,9000,0,"07","30",1,0,0\r\n' >"$TRAVAIL/config.cfg"
fausser_heure 07:30:00 2
lancer_horloge "${HEURE_FAUSSE[@]}"
horloge=$(attendre_fenetre '^Alarme 07:30$')
notice=$(attendre_fenetre '^Alarme  07:30$' 10)
ouvrir_reglages "$horloge"

client() { xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
taille_horloge=cadran
taille_panneau=$(client "$PANNEAU")
taille_notice=$(client "$notice")

# encadree ID TAILLE: the window stands in a frame of the window manager with a title bar, mapped,
# with that client size; "cadran" stands for a client area that holds the whole face (72 pixels
# high at 48 points), the clock's being refitted around the face within each new frame.
encadree() {
    xwininfo -id "$1" | grep -q 'Map State: IsViewable' &&
        ! xwininfo -tree -id "$1" | grep -q 'Parent window id: .*(the root window)' &&
        [ "$(cadre "$1" | cut -d' ' -f3)" -ge 15 ] || return 1
    if [ "$2" = cadran ]; then
        [ "$(xwininfo -id "$1" | sed -n 's/.*Height: *//p')" -ge 72 ]
    else
        [ "$(client "$1")" = "$2" ]
    fi
}
# toutes_encadrees: the three windows framed by the window manager now running.
toutes_encadrees() {
    local nom id taille
    for nom in horloge:$horloge:$taille_horloge panneau:$PANNEAU:$taille_panneau notice:$notice:$taille_notice; do
        IFS=: read -r nom id taille <<<"$nom"
        attendre 10 encadree "$id" "$taille" ||
            echec "sous $GESTIONNAIRE_FENETRES, $nom mal encadrée: cadre $(cadre "$id"), client $(client "$id") au lieu de $taille, $(xwininfo -id "$id" | grep 'Map State')"
    done
    echo "ok: $GESTIONNAIRE_FENETRES encadre les trois fenêtres"
}
toutes_encadrees

GESTIONNAIRE_FENETRES=metacity
demarrer_gestionnaire remplacer
toutes_encadrees

# metacity killed: no window manager for a while.
signaler TERM "$GESTIONNAIRE_PID"
attendre 10 termine "$GESTIONNAIRE_PID" || echec "metacity ne s'est pas arrêté"
attendre 10 sh -c "xwininfo -tree -id $horloge | grep -q 'Parent window id: .*(the root window)'" ||
    echec "l'horloge est restée dans un cadre sans gestionnaire"
GESTIONNAIRE_PID=

GESTIONNAIRE_FENETRES=icewm
demarrer_gestionnaire
toutes_encadrees

GESTIONNAIRE_FENETRES=openbox
demarrer_gestionnaire remplacer
toutes_encadrees

# Still working.
fermer_reglages
cliquer "$notice" 92 68 # OK
attendre "$ATTENTE" sh -c "! xdotool search --onlyvisible --name '^Alarme  07:30$' | grep -q ." ||
    echec "OK n'a pas fermé la notice"
attendre "$ATTENTE" sh -c "[ \"\$(cut -d, -f8 <'$TRAVAIL/config.cfg')\" = 0 ]" ||
    echec "l'alarme reste armée: $(cat "$TRAVAIL/config.cfg")"
fermer "$horloge"
echo "ok"
