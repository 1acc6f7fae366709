#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The two links of "A propos..." ask the desktop to open the mail composer and the web site: a
# stand-in xdg-open, first on PATH, records what it is asked to open.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/panneau.sh"
demarrer_x
mkdir "$PRIVE/bin"
cat >"$PRIVE/bin/xdg-open" <<FIN
#!/bin/sh
printf '%s\n' "\$1" >>"$PRIVE/ouvertures"
FIN
chmod +x "$PRIVE/bin/xdg-open"
lancer_horloge PATH="$PRIVE/bin:$PATH"

horloge=$(attendre_fenetre '^Horloge Orvo$')
ouvrir_reglages "$horloge"
onglet 2

cliquer_twips "$PANNEAU" 900 2600 # the mail label
attendre "$ATTENTE" test -s "$PRIVE/ouvertures" || echec "aucune demande d'ouverture pour le courrier"
cliquer_twips "$PANNEAU" 700 1900 # the site label
attendre "$ATTENTE" sh -c "[ \$(wc -l <'$PRIVE/ouvertures') -ge 2 ]" || echec "aucune demande pour le site"
sleep 0.3 # bounds an absence: no third request comes within that time

attendu="mailto:${ORVO_CONTACT:-contact@horloge.example.org}?Subject=Horloge
${ORVO_SITE:-http://horloge.example.org/}"
[ "$(cat "$PRIVE/ouvertures")" = "$attendu" ] || echec "demandes: $(cat "$PRIVE/ouvertures")"
echo "ok"
