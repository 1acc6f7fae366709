#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every C++ source and header of the tree is as the committed .clang-format writes it.
# Argument: the source tree.
set -euo pipefail
racine="$1"
outil=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$outil" ]; then
    echo "ECHEC: clang-format introuvable (paquet clang-format-14)" >&2
    exit 1
fi
cd "$racine"
mapfile -d '' fichiers < <(find . \( -path ./.git -o -name 'build*' -o -path ./debian \) -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ ${#fichiers[@]} -lt 50 ]; then
    echo "ECHEC: ${#fichiers[@]} fichiers trouvés sous $racine" >&2
    exit 1
fi
# One line per file off the format, with the first place clang-format would change.
if ! "$outil" --style=file --dry-run -Werror "${fichiers[@]}"; then
    echo "ECHEC: fichiers hors format ; corriger avec : $outil -i FICHIER" >&2
    exit 1
fi
echo "ok: ${#fichiers[@]} fichiers au format"
