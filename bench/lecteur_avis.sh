#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the screen reader of the desktop (Orca, package orca, not installed by the set-up script)
# says when the alarm notice opens while another program has the keyboard: Orca on a private
# accessibility bus, its speech written to its debug file, the clock's wall clock faked to reach
# 07:30 a few seconds after it starts. Prints what Orca said from the opening on, each line with
# its delay after the notice's showing event, in milliseconds.
# Usage: bench/lecteur_avis.sh [EXECUTABLE]
racine="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$racine/tests/e2e/lib.sh" "$(realpath "${1:-$racine/build/horloge-orvo}")"
command -v orca >/dev/null || echec "Orca n'est pas installé (apt-get install orca)"
demarrer_x
demarrer_atspi
mkdir -p "$PRIVE/maison"
HOME="$PRIVE/maison" XDG_CONFIG_HOME="$PRIVE/maison/.config" \
    orca --replace --debug-file "$PRIVE/orca.out" -u "$PRIVE/preferences-orca" >"$PRIVE/orca.log" 2>&1 &
garder $!
# Orca is ready once it listens on the accessibility bus (its debug file is written in blocks).
bus=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress | tr -d ' ')
attendre 60 sh -c "dbus-send --bus='$bus' --print-reply --dest=org.a11y.atspi.Registry \
    /org/a11y/atspi/registry org.a11y.atspi.Registry.GetRegisteredEvents | grep -qi showing" ||
    echec "Orca n'écoute pas le bus: $(tail -5 "$PRIVE/orca.log")"

printf '0,48,,0,0,"07","30",1,0,0\r\n' >"$TRAVAIL/config.cfg"
fausser_heure 07:30:00 4
lancer_horloge "${HEURE_FAUSSE[@]}"
attendre_fenetre '^Alarme 07:30$' >/dev/null
xev -event keyboard -geometry 200x100+900+50 >/dev/null 2>&1 &
garder $!
xdotool windowactivate --sync "$(attendre_fenetre '^Event Tester$')"
attendre_fenetre '^Alarme  07:30$' 15 >/dev/null
# What Orca says of the notice, once it has taken its showing event. Its debug file is written a
# block at a time: when Orca falls silent before the block is full, the notice's OK pressed over
# the bus gives it more to say, which pushes the block out.
dit() { grep -A1000 'showing for \[alert' "$PRIVE/orca.out" | grep -q 'SPEECH OUTPUT'; }
if ! attendre 10 dit; then
    /usr/bin/python3 "$racine/tests/e2e/lecteur_atspi.py" agir 'push button' '^OK$' Press
    attendre 20 dit || echo "Orca n'a rien dit de l'avis" >&2
fi
awk '/object:state-changed:showing for \[(alert|notification)/ && !t0 { split($1, h, ":"); t0 = (h[1] * 60 + h[2]) * 60 + h[3] }
     t0 && /SPEECH OUTPUT/ { split($1, h, ":"); t = (h[1] * 60 + h[2]) * 60 + h[3]
                             sub(/.*SPEECH OUTPUT: /, ""); printf "%+.0f ms\t%s\n", (t - t0) * 1000, $0 }' \
    "$PRIVE/orca.out"
