#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The libraries the program loads at start-up: the audio ones are its sound module's alone. The
# program needs neither Qt Multimedia, nor the audio server's client library, nor Qt Network
# (which only the audio backend uses), directly or through another library, while the module
# needs Qt Multimedia itself (which shows the check reads what it should).
# Usage: bibliotheques_demarrage.sh BINARY MODULE
set -euo pipefail
binaire="$1"
module="$2"

echec() { echo "ECHEC: $*" >&2; exit 1; }

directes() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'; }

directes "$module" | grep -qx 'libQt6Multimedia\.so\.6' \
    || echec "$module ne demande pas Qt Multimedia: $(directes "$module" | tr '\n' ' ')"
if directes "$binaire" | grep -E '^libQt6(Multimedia|Network)'; then
    echec "$binaire demande Qt Multimedia ou Qt Network"
fi
toutes=$(ldd "$binaire") || echec "ldd ne lit pas $binaire"
if grep -E '^\s*(libQt6Multimedia|libQt6Network|libpulse)' <<<"$toutes"; then
    echec "$binaire charge au démarrage une bibliothèque du module de son"
fi
echo "ok: $(directes "$binaire" | wc -l) bibliothèques directes, $(grep -c '=>' <<<"$toutes") en tout, aucune du module de son"
