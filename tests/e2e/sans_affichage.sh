#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Where the window system the toolkit would use cannot be reached, the clock says so in one line
# on standard error and ends with status 1, writing nothing; a platform that needs no display
# (offscreen), chosen by QT_QPA_PLATFORM or -platform, still runs.
source "$(dirname "$0")/lib.sh"
demarrer_x
vivant="$DISPLAY"
mort=":$((RANDOM % 1000 + 5000))"
while [ -e "/tmp/.X11-unix/X${mort#:}" ]; do mort=":$((${mort#:} + 1))"; done

message="^horloge-orvo: impossible d'ouvrir l'affichage"
# name | environment (besides an emptied one) | arguments | expected status | expected line
cas=(
    "no DISPLAY|||1|$message \(DISPLAY n'est pas défini\)$"
    "DISPLAY with no server|DISPLAY=$mort||1|$message « $mort »$"
    "xcb chosen, no DISPLAY|QT_QPA_PLATFORM=xcb||1|$message \(DISPLAY n'est pas défini\)$"
    "-display with no server|DISPLAY=$vivant|-display $mort|1|$message « $mort »$"
    "-display to a live server|DISPLAY=$mort|-display $vivant|0|"
    "Wayland session, no display at all|XDG_SESSION_TYPE=wayland||1|$message \(DISPLAY n'est pas défini\), « wayland-0 »$"
    "Wayland session, X display alive|XDG_SESSION_TYPE=wayland DISPLAY=$vivant||0|"
    "offscreen, no DISPLAY|QT_QPA_PLATFORM=offscreen||0|"
    "-platform offscreen, no DISPLAY||-platform offscreen|0|"
)

for ligne in "${cas[@]}"; do
    IFS='|' read -r nom environnement arguments attendu attendue <<<"$ligne"
    rm -rf "${TRAVAIL:?}"/*
    # The emptied environment keeps the test's session bus, so that a clock that reaches the
    # display starts no bus of its own.
    # shellcheck disable=SC2086 # the table's words are meant to split
    (cd "$TRAVAIL" && exec env -i PATH="$PATH" HOME="$HOME" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
        DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" $environnement "$HORLOGE" $arguments \
        >"$PRIVE/sortie.log" 2>"$PRIVE/erreurs.log") &
    pid=$!
    garder "$pid"
    if [ "$attendu" -eq 0 ]; then
        # It runs: once started (its file written), SIGTERM ends it like a close.
        attendre 20 test -s "$TRAVAIL/config.cfg" \
            || echec "$nom : pas démarrée: $(cat "$PRIVE/erreurs.log")"
        signaler TERM "$pid"
    fi
    attendre_fin "$pid" 20
    [ "$STATUT" -eq "$attendu" ] || echec "$nom : statut $STATUT au lieu de $attendu: $(cat "$PRIVE/erreurs.log")"
    if [ "$attendu" -ne 0 ]; then
        [ "$(wc -l <"$PRIVE/erreurs.log")" -eq 1 ] || echec "$nom : pas une seule ligne: $(cat "$PRIVE/erreurs.log")"
        grep -qE "$attendue" "$PRIVE/erreurs.log" || echec "$nom : « $(cat "$PRIVE/erreurs.log") »"
        [ -z "$(ls -A "$TRAVAIL")" ] || echec "$nom : le dossier n'est plus vide: $(ls -A "$TRAVAIL")"
    fi
    echo "ok $nom: statut $STATUT $(cat "$PRIVE/erreurs.log")"
done
