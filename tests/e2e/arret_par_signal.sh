#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SIGTERM, SIGINT and SIGHUP end the clock like closing its window: status 0, and one record
# with the position the window stood at.
source "$(dirname "$0")/lib.sh"
demarrer_x

decalage=0
for signal in TERM INT HUP; do
    rm -f "$TRAVAIL/config.cfg"
    lancer_horloge
    id=$(attendre_fenetre '^Horloge Orvo')
    attendre "$ATTENTE" test -f "$TRAVAIL/config.cfg" || echec "SIG$signal : pas de config.cfg après le démarrage"

    # A tick captures the place without saving it: only the shut-down can write it to the file.
    decalage=$((decalage + 40))
    deplacer "$id" $((200 + decalage)) $((150 + decalage))
    read -r x y < <(origine_cadre "$id")
    signaler "$signal" "$HORLOGE_PID"
    attendre_fin_normale "$HORLOGE_PID"
    verifier_record "$x" "$y"
    echo "ok SIG$signal: $(cat "$TRAVAIL/config.cfg")"
done
