#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A config.cfg that is no regular file: the clock starts with its defaults and shows its window,
# never reads, writes or replaces that entry nor what it links to, says once on standard error
# that it cannot save, and a SIGTERM ends it with status 0. A FIFO nobody writes to used to hang
# the start for ever, before the window showed, deaf to SIGTERM.
source "$(dirname "$0")/lib.sh"
demarrer_x

# identite: what each entry of the working folder is, links not followed and followed: type,
# inode, device numbers, size and link text.
identite() {
    (cd "$TRAVAIL" && for f in $(ls -A); do
        printf '%s %s / %s\n' "$f" "$(stat -c '%F %i %t:%T %s %N' "$f")" "$(stat -L -c '%F %i %t:%T %s' "$f" 2>&1)"
    done)
}

RECORD='1,48,1200,600,0,"07","30",1,1,0'
# name | how the entry is made, in the working folder | needs root
cas=(
    "FIFO|mkfifo config.cfg|non"
    "link to a FIFO holding a record|mkfifo tube && ln -s tube config.cfg|non"
    "folder|mkdir config.cfg|non"
    "link to a folder|mkdir reglages && ln -s reglages config.cfg|non"
    "dangling link|ln -s ailleurs/config.cfg config.cfg|non"
    "device node|mknod config.cfg c 1 3|oui"
    "link to a device node|mknod nul c 1 3 && ln -s nul config.cfg|oui"
)
for ligne in "${cas[@]}"; do
    IFS='|' read -r nom preparation racine <<<"$ligne"
    if [ "$racine" = oui ] && [ "$(id -u)" -ne 0 ]; then
        echo "sauté $nom: il faut être root pour créer un périphérique"
        continue
    fi
    rm -rf "${TRAVAIL:?}"/* "${TRAVAIL:?}"/.[!.]*
    (cd "$TRAVAIL" && eval "$preparation")
    tube_ouvert=non
    if [ -p "$TRAVAIL/tube" ]; then
        # Held open both ways by the test, with a record waiting in it: a read of the clock would
        # take it, a write would add to it, and neither would block.
        exec 8<>"$TRAVAIL/tube"
        printf '%s\r\n' "$RECORD" >&8
        tube_ouvert=oui
    fi
    avant=$(identite)

    lancer_horloge
    id=$(attendre_fenetre '^Horloge Orvo')
    [ "$(xdotool getwindowname "$id")" = "Horloge Orvo" ] || echec "$nom : titre « $(xdotool getwindowname "$id") »"
    signaler TERM "$HORLOGE_PID"
    attendre_fin_normale "$HORLOGE_PID"

    [ "$(identite)" = "$avant" ] || echec "$nom : le dossier a changé: $(identite)"
    if [ "$tube_ouvert" = oui ]; then
        lu=$(timeout 5 head -c $((${#RECORD} + 2)) <&8 | tr -d '\r') || echec "$nom : le record du tube a été lu"
        [ "$lu" = "$RECORD" ] || echec "$nom : le tube tenait « $lu »"
        ! read -r -t 0 -u 8 || echec "$nom : l'horloge a écrit dans le tube"
        exec 8>&-
    fi
    [ "$(grep -c "impossible d'enregistrer" "$PRIVE/sortie.log")" -eq 1 ] ||
        echec "$nom : pas une ligne d'échec: $(cat "$PRIVE/sortie.log")"
    echo "ok $nom: fenêtre par défaut, statut 0, rien touché; $(cat "$PRIVE/sortie.log")"
done
