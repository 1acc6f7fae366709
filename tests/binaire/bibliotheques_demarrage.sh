#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The libraries the program loads: the audio ones are its sound player's alone, a program of its
# own. The clock needs neither the audio server's client library nor Qt Multimedia or Qt Network,
# directly or through another library, while the player needs the client library itself (which
# shows the check reads what it should).
# Usage: bibliotheques_demarrage.sh BINARY PLAYER
set -euo pipefail
binaire="$1"
lecteur="$2"

echec() { echo "ECHEC: $*" >&2; exit 1; }

directes() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'; }

directes "$lecteur" | grep -qx 'libpulse\.so\.0' \
    || echec "$lecteur ne demande pas la bibliothèque du serveur audio: $(directes "$lecteur" | tr '\n' ' ')"
if directes "$binaire" | grep -E '^libQt6(Multimedia|Network)'; then
    echec "$binaire demande Qt Multimedia ou Qt Network"
fi
toutes=$(ldd "$binaire") || echec "ldd ne lit pas $binaire"
if grep -E '^\s*(libQt6Multimedia|libQt6Network|libpulse)' <<<"$toutes"; then
    echec "$binaire charge une bibliothèque du lecteur de son"
fi
echo "ok: $(directes "$binaire" | wc -l) bibliothèques directes, $(grep -c '=>' <<<"$toutes") en tout, aucune du lecteur de son"
