#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The keyboard alone, as the window manager delivers the keys. Usage: clavier.sh EXE [CAS]
#   reglages (the default): the clock has the focus at start; Return opens the panel, whose
#     about tab's links Tab reaches and Return opens; Escape closes it and the clock has the focus
#     again; once the focus is elsewhere, starting the clock again in its folder gives it back the
#     focus; Ctrl+Q closes it as its close box does (saved, status 0).
#   sans-gestionnaire: with no window manager the keyboard goes where the pointer is: Ctrl+Q
#     over the clock closes it (saved, status 0).
#   avis-tab, avis-entree: the notice opens while another program has the keyboard; starting the
#     clock again brings the clock back, then Tab leads to the notice and Return presses its OK
#     (avis-tab), or Return on the clock presses it (avis-entree).
# Each key is sent once and its effect waited for: xdotool's connection is synced as it closes.
source "$(dirname "$0")/lib.sh"
CAS="${2:-reglages}"
if [ "$CAS" = sans-gestionnaire ]; then demarrer_x sans-gestionnaire; else demarrer_x; fi
mkdir "$PRIVE/bin"
cat >"$PRIVE/bin/xdg-open" <<FIN
#!/bin/sh
printf '%s\n' "\$1" >>"$PRIVE/ouvertures"
FIN
chmod +x "$PRIVE/bin/xdg-open"

focus_sur() { attendre "${2:-10}" sh -c "[ \"\$(xdotool getwindowfocus)\" = $1 ]"; }
focus() { echo "$(xdotool getwindowfocus) ($(xdotool getwindowfocus getwindowname 2>/dev/null))"; }
# relancer: the clock started again in its folder hands over to the one running, and ends.
relancer() {
    (cd "$TRAVAIL" && exec "$HORLOGE" >>"$PRIVE/relance.log" 2>&1) || echec "relance: $?"
}
# Another program that takes the keyboard, and logs the keys it gets.
autre_programme() {
    xev -event keyboard -geometry 200x100+900+50 >"$PRIVE/touches.log" 2>&1 &
    garder $!
    AUTRE=$(attendre_fenetre '^Event Tester$')
    xdotool windowactivate --sync "$AUTRE"
    focus_sur "$AUTRE" || echec "l'autre programme n'a pas le focus: $(focus)"
}

case "$CAS" in
reglages)
    lancer_horloge PATH="$PRIVE/bin:$PATH"
    horloge=$(attendre_fenetre '^Horloge Orvo$')
    focus_sur "$horloge" || echec "l'horloge n'a pas le focus au démarrage: $(focus)"

    xdotool key Return
    panneau=$(attendre_fenetre '^Reglages$' 10)
    focus_sur "$panneau" || echec "les réglages n'ont pas le focus: $(focus)"
    # The focus is on the row of tabs: Right twice shows the about tab, Tab reaches its links.
    # The keys reach the panel in the order sent, each taken before the next.
    xdotool key Right
    xdotool key Right
    xdotool key Tab
    xdotool key Return
    attendre "$ATTENTE" test -s "$PRIVE/ouvertures" || echec "Entrée sur le lien du site n'a rien ouvert"
    xdotool key Tab
    xdotool key Return
    attendre "$ATTENTE" sh -c "[ \$(wc -l <'$PRIVE/ouvertures') -ge 2 ]" || echec "Entrée sur le lien du courrier n'a rien ouvert"
    attendu="${ORVO_SITE:-http://horloge.example.org/}
mailto:${ORVO_CONTACT:-contact@horloge.example.org}?Subject=Horloge"
    [ "$(cat "$PRIVE/ouvertures")" = "$attendu" ] || echec "demandes: $(cat "$PRIVE/ouvertures")"

    xdotool key Escape
    attendre "$ATTENTE" sh -c "! xdotool search --onlyvisible --name '^Reglages\$' | grep -q ." \
        || echec "Échap n'a pas fermé les réglages"
    focus_sur "$horloge" || echec "l'horloge n'a pas le focus après les réglages: $(focus)"

    autre_programme
    relancer
    focus_sur "$horloge" || echec "la relance n'a pas rendu le focus à l'horloge: $(focus)"

    printf '' >"$TRAVAIL/config.cfg"
    xdotool key ctrl+q
    attendre_fin_normale "$HORLOGE_PID"
    [ "$(wc -l <"$TRAVAIL/config.cfg")" -eq 1 ] || echec "Ctrl+Q n'a pas enregistré: $(cat "$TRAVAIL/config.cfg")"
    ;;
sans-gestionnaire)
    lancer_horloge
    horloge=$(attendre_fenetre '^Horloge Orvo$')
    read -r x y < <(xwininfo -id "$horloge" | sed -n 's/.*Absolute upper-left [XY]: *//p' | paste -sd' ')
    xdotool mousemove $((x + 20)) $((y + 20))
    printf '' >"$TRAVAIL/config.cfg"
    xdotool key ctrl+q
    attendre_fin_normale "$HORLOGE_PID"
    [ "$(wc -l <"$TRAVAIL/config.cfg")" -eq 1 ] || echec "Ctrl+Q n'a pas enregistré: $(cat "$TRAVAIL/config.cfg")"
    ;;
avis-tab | avis-entree)
    printf '0,48,,0,0,"07","30",1,0,0\r\n' >"$TRAVAIL/config.cfg"
    fausser_heure 07:30:00 3
    lancer_horloge "${HEURE_FAUSSE[@]}"
    horloge=$(attendre_fenetre '^Alarme 07:30$')
    autre_programme
    notice=$(attendre_fenetre '^Alarme  07:30$' 10)
    vue=$(date +%s%N)
    relancer
    focus_sur "$horloge" || echec "la relance n'a pas donné le focus à l'horloge: $(focus)"
    [ "$(champ 8)" = 1 ] || echec "l'alarme a été désarmée sans touche"
    # The keys that acknowledge the notice count from a second after it opened: a key typed as
    # it opens was meant for something else.
    jusqua $((vue + 1100000000))
    if [ "$CAS" = avis-tab ]; then
        xdotool key Tab
        focus_sur "$notice" 5 || echec "Tab n'a pas mené à l'avis: $(focus)"
    fi
    xdotool key Return
    attendre "$ATTENTE" sh -c "! xdotool search --onlyvisible --name '^Alarme  07:30\$' | grep -q ." \
        || echec "Entrée n'a pas fermé l'avis"
    attendre "$ATTENTE" sh -c "[ \"\$(cut -d, -f8 <'$TRAVAIL/config.cfg')\" = 0 ]" \
        || echec "l'alarme reste armée: $(cat "$TRAVAIL/config.cfg")"
    # (Its release may reach the other program, which has the focus again once the notice is gone.)
    ! grep -A2 '^KeyPress event' "$PRIVE/touches.log" | grep -q 'keysym 0xff0d, Return' \
        || echec "Entrée est allée à l'autre programme"
    fermer "$(attendre_fenetre '^Horloge Orvo$')"
    ;;
*) echec "cas inconnu: $CAS" ;;
esac
echo "ok"
