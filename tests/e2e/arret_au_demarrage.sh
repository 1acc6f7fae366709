#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A termination signal at any moment of start-up ends the clock with status 0. One that comes
# before the settings file was read leaves the file as it was; one that comes later ends the
# program like a close, saving the settings it read, never the defaults.
# The clock is held at named places of its start-up under gdb and gets the signal there; then it
# is stopped (SIGSTOP) at instants after it has taken its folder's lock and signalled while
# stopped, with no debugger.
source "$(dirname "$0")/lib.sh"
demarrer_x
command -v gdb >/dev/null || echec "gdb manque"

# A user's record, far from the defaults: scheme 2, 30 points, seconds shown, armed for 04:44,
# blinking separator, always on top.
printf '%s\r\n' '2,30,3000,2250,1,"04","44",1,1,1' >"$PRIVE/record"

# reglages: the record's fields but the position (3 and 4), which the close captures afresh.
reglages() { cut -d, -f1,2,5- <"$TRAVAIL/config.cfg" | tr -d '\r'; }
ATTENDUS=$(cut -d, -f1,2,5- <"$PRIVE/record" | tr -d '\r')

# verifier NOM LU: the file is the user's record, untouched when LU is "non", or holding the
# same settings when LU is "oui" (the signal is answered after the file was read).
verifier() {
    [ -f "$TRAVAIL/config.cfg" ] || echec "$1 : config.cfg a disparu"
    if [ "$2" = non ]; then
        cmp -s "$TRAVAIL/config.cfg" "$PRIVE/record" || echec "$1 : fichier réécrit: $(cat "$TRAVAIL/config.cfg")"
        # Not even written again with the same bytes: same file, same modification time.
        [ "$(stat -c '%i %y' "$TRAVAIL/config.cfg")" = "$POSE" ] || echec "$1 : fichier réécrit à l'identique"
    else
        [ "$(reglages)" = "$ATTENDUS" ] || echec "$1 : réglages perdus: $(cat "$TRAVAIL/config.cfg")"
    fi
}

# place in the start-up | signal | whether the file is read before the signal is answered
cas=(
    "affichageAccessible|SIGTERM|non"      # before the application object exists
    "InstanceUnique::prendre|SIGHUP|non"   # the toolkit started, nothing read
    "FormHorloge::Form_Load|SIGINT|oui"    # about to read: answered once start-up is done
    "FormOption::Form_Load|SIGTERM|oui"    # read; the panel re-applies the settings
    "QCoreApplication::exec|SIGHUP|oui"    # everything loaded, the event loop not yet run
)
for ligne in "${cas[@]}"; do
    IFS='|' read -r lieu signal lu <<<"$ligne"
    cp "$PRIVE/record" "$TRAVAIL/config.cfg"
    touch -d '2026-01-01 12:00' "$TRAVAIL/config.cfg"
    POSE=$(stat -c '%i %y' "$TRAVAIL/config.cfg")
    (cd "$TRAVAIL" && exec timeout 60 gdb -q -nx -batch \
        -ex 'set pagination off' -ex 'set breakpoint pending on' \
        -ex 'handle SIGTERM SIGINT SIGHUP nostop noprint pass' \
        -ex "break $lieu" -ex run -ex 'delete' -ex "signal $signal" \
        --args "$HORLOGE" >"$PRIVE/gdb.log" 2>&1) &
    garder $!
    attendre_fin $! 60
    grep -qE "Breakpoint 1(\.[0-9]+)?, .*${lieu##*::}" "$PRIVE/gdb.log" || echec "$lieu : jamais atteint: $(tail -5 "$PRIVE/gdb.log")"
    grep -q 'exited normally' "$PRIVE/gdb.log" \
        || echec "$lieu, $signal : pas de fin normale: $(grep -E 'exited|terminated|signal' "$PRIVE/gdb.log" | tail -3)"
    verifier "$lieu" "$lu"
    echo "ok $signal à $lieu: statut 0, $(tr -d '\r' <"$TRAVAIL/config.cfg")"
done

# Without a debugger: stopped at instants after it took its lock (the toolkit has started),
# signalled while stopped, then let go.
for delai in 0 0.02 0.05 0.1 0.2 0.4; do
    cp "$PRIVE/record" "$TRAVAIL/config.cfg"
    rm -f "$XDG_RUNTIME_DIR"/horloge-orvo-*
    lancer_horloge
    attendre 20 sh -c "ls '$XDG_RUNTIME_DIR'/horloge-orvo-*.lock" || echec "pas de verrou"
    sleep "$delai"
    signaler STOP "$HORLOGE_PID"
    signaler TERM "$HORLOGE_PID"
    signaler CONT "$HORLOGE_PID"
    attendre_fin_normale "$HORLOGE_PID"
    if cmp -s "$TRAVAIL/config.cfg" "$PRIVE/record"; then etat=intact; else verifier "arrêt à $delai s" oui; etat=réenregistré; fi
    echo "ok SIGTERM $delai s après le verrou: statut 0, fichier $etat"
done
