#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The X server goes away under a running clock that was moved since its last save: the toolkit
# ends the program (status 1, as it always does then), and the settings file holds the place
# where the clock stood at its last tick. It used to keep the place of the last save.
# Twice: the server goes while the clock waits for its next tick; then while the clock is held
# under gdb on a write to the server, so that the write meets the closed connection. That write
# used to end the clock with SIGPIPE, before it could save.
source "$(dirname "$0")/lib.sh"
command -v gdb >/dev/null || echec "gdb manque"

# bouger ID: moves the clock and waits until a tick has surely run since; sets X and Y to the
# frame's new place. The clock saves no place on a tick.
bouger() {
    attendre_changements "$1" 1 20 || echec "le cadran ne change plus"
    xdotool windowmove --sync "$1" 321 234
    read -r X Y < <(origine_cadre "$1")
    # Two ticks after the move: the second one surely ran after the clock heard of it.
    attendre_changements "$1" 2 20 || echec "le cadran ne change plus"
    [ "$(champ 3),$(champ 4)" = "1200,600" ] || echec "un tick a enregistré: $(cat "$TRAVAIL/config.cfg")"
}

# verifier CAS SORTIE: the clock reported the broken connection in SORTIE, ended with status 1
# (STATUT) and left one record holding its last place.
verifier() {
    grep -q 'The X11 connection broke' "$2" ||
        echec "$1: pas de perte d'affichage signalée (statut $STATUT): $(cat "$2")"
    [ "$STATUT" -eq 1 ] || echec "$1: statut $STATUT: $(cat "$2")"
    [ "$(wc -l <"$TRAVAIL/config.cfg")" -eq 1 ] || echec "$1: pas un seul record: $(cat "$TRAVAIL/config.cfg")"
    [ "$(champ 3),$(champ 4)" = "$((X * 15)),$((Y * 15))" ] ||
        echec "$1: record « $(cat "$TRAVAIL/config.cfg") » au lieu de la place $X, $Y ($((X * 15)), $((Y * 15)) twips)"
    [ "$(champ 5),$(champ 2)" = "1,48" ] || echec "$1: record « $(cat "$TRAVAIL/config.cfg") »"
    echo "ok $1: affichage perdu, statut $STATUT, place $X, $Y enregistrée"
}

# Seconds shown: the face changes at every tick, which the test watches.
RECORD='0,48,1200,600,1,"00","00",0,0,0'

# Between two ticks.
demarrer_x
printf '%s\r\n' "$RECORD" >"$TRAVAIL/config.cfg"
lancer_horloge
id=$(attendre_fenetre '^Horloge Orvo')
bouger "$id"
signaler TERM "$SERVEUR_X_PID"
attendre_fin "$HORLOGE_PID" 20
verifier "entre deux ticks" "$PRIVE/sortie.log"

# In the middle of a write. Once the clock has run and moved, SIGUSR1 hands it to gdb, which
# holds it at the next write of its main thread (the next tick's drawing) while the test ends
# the X server; then the write goes on. gdb stops no other signal.
demarrer_x
printf '%s\r\n' "$RECORD" >"$TRAVAIL/config.cfg"
rm -f "$PRIVE/en_ecriture" "$PRIVE/suite"
(cd "$TRAVAIL" && exec gdb -q -nx -batch \
    -ex 'set pagination off' -ex 'set startup-with-shell off' \
    -ex 'handle all nostop noprint pass' -ex 'handle SIGUSR1 stop print nopass' \
    -ex run -ex 'break writev if $_thread == 1' -ex continue \
    -ex "shell touch '$PRIVE/en_ecriture'; until [ -e '$PRIVE/suite' ]; do sleep 0.05; done" \
    -ex delete -ex continue \
    --args "$HORLOGE" >"$PRIVE/gdb.log" 2>&1) &
GDB_PID=$!
garder "$GDB_PID"
id=$(attendre_fenetre '^Horloge Orvo' 60)
horloge=$(pgrep -P "$GDB_PID" -x horloge-orvo) || echec "pas d'horloge sous gdb"
garder "$horloge"
bouger "$id"
signaler USR1 "$horloge"
attendre 60 test -e "$PRIVE/en_ecriture" || echec "pas d'écriture tenue: $(tail -5 "$PRIVE/gdb.log")"
signaler TERM "$SERVEUR_X_PID"
attendre_fin "$SERVEUR_X_PID" 20
touch "$PRIVE/suite"
attendre_fin "$GDB_PID" 60
grep -q 'Breakpoint 1, .*writev' "$PRIVE/gdb.log" || echec "écriture jamais tenue: $(tail -5 "$PRIVE/gdb.log")"
STATUT=$(sed -n 's/.*exited with code \([0-9]*\)\].*/\1/p; s/.*exited normally\].*/0/p' "$PRIVE/gdb.log")
[ -n "$STATUT" ] ||
    echec "en écriture: pas de fin par exit: $(grep -E 'terminated|signal|exited' "$PRIVE/gdb.log" | tail -3)"
STATUT=$((10#$STATUT))
verifier "en écriture" "$PRIVE/gdb.log"
