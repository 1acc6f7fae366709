#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The audio libraries are the sound module's alone: the program needs neither Qt Multimedia nor
# the audio server's client library, directly or through another library, while the module
# needs Qt Multimedia itself (which shows the check reads what it should).
# Usage: bibliotheques_son.sh BINARY MODULE
set -euo pipefail
binaire="$1"
module="$2"

echec() { echo "ECHEC: $*" >&2; exit 1; }

directes() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'; }

directes "$module" | grep -qx 'libQt6Multimedia\.so\.6' \
    || echec "$module ne demande pas Qt Multimedia: $(directes "$module" | tr '\n' ' ')"
if directes "$binaire" | grep -E '^libQt6Multimedia'; then
    echec "$binaire demande Qt Multimedia"
fi
toutes=$(ldd "$binaire") || echec "ldd ne lit pas $binaire"
if grep -E '^\s*(libQt6Multimedia|libpulse)' <<<"$toutes"; then
    echec "$binaire charge une bibliothèque audio au démarrage"
fi
echo "ok: $(directes "$binaire" | wc -l) bibliothèques directes, $(grep -c '=>' <<<"$toutes") en tout, aucune audio"
