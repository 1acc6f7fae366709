#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program never looks for its libraries in the current directory or relative to it: every
# RPATH/RUNPATH entry of its dynamic section and of its sound player's, in the build tree and
# once installed, is an absolute path or starts at the program's own place ($ORIGIN). An empty
# entry, which the loader reads as the current directory, or a relative one fails.
# Usage: chemins_bibliotheques.sh BINARY BUILD_DIR CMAKE PLAYER
set -euo pipefail
binaire="$1"
construction="$2"
cmake="$3"
module="$4"
installe="$(mktemp -d)"
trap 'rm -rf "$installe"' EXIT

echec() { echo "ECHEC: $*" >&2; exit 1; }

# verifier FILE: checks the search paths of one ELF file.
verifier() {
    local section chemins entree
    section=$(readelf -d "$1") || echec "readelf ne lit pas $1"
    printf '%s\n' "$section" | grep -q 'NEEDED' || echec "$1 : pas de section dynamique lue"
    while IFS= read -r chemins; do
        # Entries are separated by colons; keep empty ones, including leading and trailing ones.
        while IFS= read -r -d: entree; do
            case "$entree" in
                /* | '$ORIGIN' | '$ORIGIN/'* | '${ORIGIN}' | '${ORIGIN}/'*) ;;
                '') echec "$1 : entrée vide dans le chemin « $chemins »" ;;
                *) echec "$1 : entrée relative « $entree » dans le chemin « $chemins »" ;;
            esac
        done <<<"$chemins:"
    done < <(printf '%s\n' "$section" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*: \[\(.*\)\]$/\2/p')
    echo "ok $1: $(printf '%s\n' "$section" | grep -cE '\((RUN|R)PATH\)') chemin(s) de recherche"
}

verifier "$binaire"
verifier "$module"
"$cmake" --install "$construction" --prefix "$installe" >/dev/null
verifier "$installe/bin/$(basename "$binaire")"
module_installe=$(find "$installe" -name "$(basename "$module")")
[ -n "$module_installe" ] || echec "lecteur $(basename "$module") non installé"
verifier "$module_installe"
