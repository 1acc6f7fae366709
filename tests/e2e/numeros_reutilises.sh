#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A process number the test kept, whose process has ended, may name another process by the time
# the test uses it (tests side by side make numbers come round within seconds): nettoyer must not
# signal it, and attendre_fin must not see it alive. Three cases: a number nobody recorded that
# names a process which is not the test's child; where the kernel lets the next number be chosen
# (root), a recorded number taken again by a process of another parent, and by a later child of the
# test's own. No X server.
source "$(dirname "$0")/lib.sh"

# suivant NUMERO: the kernel gives NUMERO to the next process, if no other program takes it first.
suivant() {
    echo $(($1 - 1)) >/proc/sys/kernel/ns_last_pid
}

# orphelin FICHIER [NUMERO]: a process that is not the test's child (its parent ends at once), if
# it can, under NUMERO; its number goes into FICHIER.
orphelin() {
    (
        [ -z "${2:-}" ] || suivant "$2"
        sleep 60 >/dev/null 2>&1 &
        echo $! >"$1"
    )
}

# intact PID DEBUT: the process under PID is the one that started at DEBUT, still running.
intact() {
    local STAT_ETAT STAT_PARENT STAT_DEBUT
    stat_processus "$1" && [ "$STAT_ETAT" != Z ] && [ "$STAT_DEBUT" = "$2" ]
}

# verifier NUMERO NOM OCCUPANT DEBUT: with NUMERO (held now by the process OCCUPANT that started
# at DEBUT) kept by the test, attendre_fin ends at once and nettoyer leaves the occupant alone.
verifier() {
    vivant "$1" && echec "$2: le numéro repris $1 est vu vivant"
    (attendre_fin "$1" 5) || echec "$2: attendre_fin attend le numéro repris $1"
    (
        PIDS=("$1") TRAVAIL=$(mktemp -d) PRIVE=$(mktemp -d) ORVO_JOURNAUX=
        nettoyer 0
    )
    intact "$3" "$4" || echec "$2: nettoyer a signalé le processus $3, qui a repris le numéro $1"
    echo "ok: $2"
}

# finir PID DEBUT: ends a process of the test's own after checking it is still that one.
finir() {
    ! intact "$1" "$2" || kill "$1"
}

# A number in PIDS that names another parent's process.
orphelin "$PRIVE/orphelin"
autre=$(cat "$PRIVE/orphelin")
stat_processus "$autre" || echec "l'orphelin $autre a disparu"
debut_autre=$STAT_DEBUT
verifier "$autre" "numéro sans relevé, processus d'un autre parent" "$autre" "$debut_autre"
finir "$autre" "$debut_autre"

if ! { echo 1 >/proc/sys/kernel/ns_last_pid; } 2>/dev/null; then
    echo "ok: le noyau ne laisse pas choisir le numéro suivant ici, les numéros repris réellement ne sont pas essayés"
    exit 0
fi

# reprendre NUMERO COMMANDE...: runs the command, which starts a process under NUMERO if it can
# and writes the number it got into $PRIVE/occupant, until that process has the number (another
# program of the machine may take it first) and a start time other than the one recorded for it;
# sets OCCUPANT and DEBUT_OCCUPANT.
reprendre() {
    local numero=$1 essai STAT_ETAT STAT_PARENT STAT_DEBUT
    shift
    for ((essai = 0; essai < 1000; essai++)); do
        "$@" "$numero"
        OCCUPANT=$(cat "$PRIVE/occupant")
        stat_processus "$OCCUPANT" || echec "l'occupant $OCCUPANT a disparu"
        DEBUT_OCCUPANT=$STAT_DEBUT
        [ "$OCCUPANT" = "$numero" ] && [ "$DEBUT_OCCUPANT" != "${DEBUTS[$numero]}" ] && return
        finir "$OCCUPANT" "$DEBUT_OCCUPANT"
    done
    echec "le numéro $numero n'a pas pu être repris"
}

# termine_oublie: a process the test started and kept, which has ended and been reaped; sets
# NUMERO. Its number leaves PIDS at once: the number is given out again here within the same
# clock tick as its start (ns_last_pid), maybe to another program's process first, and only a
# turn of the numbers as the machine makes it takes long enough for the start time to tell the
# processes apart; the test's own nettoyer at the end must not see it.
termine_oublie() {
    sleep 0 &
    garder $!
    NUMERO=$!
    wait "$NUMERO"
    unset 'PIDS[-1]'
}

# A recorded number taken again by a process of another parent.
termine_oublie
reprendre "$NUMERO" orphelin "$PRIVE/occupant"
verifier "$NUMERO" "numéro repris par le processus d'un autre parent" "$OCCUPANT" "$DEBUT_OCCUPANT"
finir "$OCCUPANT" "$DEBUT_OCCUPANT"

# A recorded number taken again by a later child of the test's own (not kept).
propre_enfant() {
    suivant "$1"
    sleep 60 >/dev/null 2>&1 &
    echo $! >"$PRIVE/occupant"
}
termine_oublie
reprendre "$NUMERO" propre_enfant
verifier "$NUMERO" "numéro repris par un autre enfant du test" "$OCCUPANT" "$DEBUT_OCCUPANT"
finir "$OCCUPANT" "$DEBUT_OCCUPANT"
wait "$OCCUPANT" 2>/dev/null || true
