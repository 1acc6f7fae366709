#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A first start in a shared folder where someone else already holds the temporary name of the
# settings file, with a FIFO or a link: the clock still creates config.cfg at its first save and
# keeps saving into it, and never opens, follows or removes what holds that name. It used to
# fail every save with "File exists", so nothing was ever saved.
source "$(dirname "$0")/lib.sh"
demarrer_x
TEMPORAIRE="config.cfg.horloge-orvo.tmp"
VICTIME="$PRIVE/victime"

# As root, the name is held by another user in a sticky folder writable by all; otherwise by
# the user's own hand, in the user's folder.
en_autre() {
    if [ "$(id -u)" -eq 0 ]; then
        (cd "$TRAVAIL" && setpriv --reuid=65534 --regid=65534 --clear-groups sh -c "$1")
    else
        (cd "$TRAVAIL" && sh -c "$1")
    fi
}
[ "$(id -u)" -ne 0 ] || chmod 1777 "$TRAVAIL"

# name | how the name is held
cas=(
    "FIFO|mkfifo -m 666 $TEMPORAIRE"
    "link to a file outside the folder|ln -s $VICTIME $TEMPORAIRE"
    "dangling link|ln -s ailleurs/rien $TEMPORAIRE"
)
for ligne in "${cas[@]}"; do
    IFS='|' read -r nom preparation <<<"$ligne"
    find "$TRAVAIL" -mindepth 1 -delete
    printf 'intact\n' >"$VICTIME"
    chmod 644 "$VICTIME"
    en_autre "$preparation"
    avant=$(stat -c '%F %i %U %N' "$TRAVAIL/$TEMPORAIRE")

    # A FIFO opened for writing would stop the clock before its window shows: the wait fails.
    lancer_horloge
    id=$(attendre_fenetre '^Horloge Orvo')
    attendre 10 test -f "$TRAVAIL/config.cfg" || echec "$nom : aucun config.cfg créé: $(cat "$PRIVE/sortie.log")"
    # A zoom step saves again, into the file now there.
    xdotool windowsize "$id" 400 160
    attendre 10 sh -c "[ \"\$(cut -d, -f2 '$TRAVAIL/config.cfg')\" != 0 ]" ||
        echec "$nom : la taille n'a pas été enregistrée: $(cat "$TRAVAIL/config.cfg")"
    signaler TERM "$HORLOGE_PID"
    attendre_fin_normale "$HORLOGE_PID"

    [ "$(stat -c '%F %i %U %N' "$TRAVAIL/$TEMPORAIRE")" = "$avant" ] ||
        echec "$nom : le nom temporaire a changé: $(ls -la "$TRAVAIL")"
    [ "$(cat "$VICTIME")" = intact ] || echec "$nom : le fichier lié a été écrit"
    [ "$(ls -A "$TRAVAIL" | sort | paste -sd' ')" = "config.cfg $TEMPORAIRE" ] ||
        echec "$nom : autres entrées: $(ls -A "$TRAVAIL")"
    [ "$(wc -l <"$TRAVAIL/config.cfg")" -eq 1 ] && grep -q $'^0,[1-9][0-9]*,[-0-9.]*,[-0-9]*,0,"00","00",0,0,0\r$' "$TRAVAIL/config.cfg" ||
        echec "$nom : record « $(cat "$TRAVAIL/config.cfg") »"
    ! grep -q "impossible d'enregistrer" "$PRIVE/sortie.log" ||
        echec "$nom : une sauvegarde a échoué: $(cat "$PRIVE/sortie.log")"
    echo "ok $nom: config.cfg créé et tenu à jour, nom temporaire intact"
done
