#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# An X server with no other client: the clock's own check that the display answers must not leave
# the server without any client before the toolkit connects, since an X server resets itself
# (closing every connection that arrives meanwhile) when its last client leaves. Xvfb's -terminate
# turns that reset into the server's end, so a check that lets go too early shows every time: the
# toolkit finds no display and aborts.
source "$(dirname "$0")/lib.sh"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -terminate 3>"$PRIVE/display" 2>/dev/null &
serveur=$!
garder "$serveur"
attendre 30 grep -q '[0-9]' "$PRIVE/display" || echec "Xvfb n'a pas démarré"
export DISPLAY=":$(tr -dc 0-9 <"$PRIVE/display")"
# The clock is the server's first client: nothing of the test connects before it. It has no
# session bus either (lib.sh's default): D-Bus would otherwise start one tied to the X display, a
# client that would outlive the clock.
lancer_horloge
attendre 20 test -s "$TRAVAIL/config.cfg" || echec "pas démarrée: $(cat "$PRIVE/sortie.log")"
! termine "$serveur" || echec "le serveur X s'est arrêté: $(cat "$PRIVE/sortie.log")"
id=$(attendre_fenetre '^Horloge Orvo')
signaler TERM "$HORLOGE_PID"
attendre_fin_normale "$HORLOGE_PID"
# Its last client gone, the server ends: -terminate was in force.
attendre 10 termine "$serveur" || echec "le serveur X ne s'est pas arrêté après l'horloge"
echo "ok: fenêtre $id sur un serveur sans autre client, statut 0"
