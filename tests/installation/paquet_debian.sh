#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package's description against the project: it builds with what the set-up script
# installs for a build, recommends what the program uses at run time, and carries the project's
# version. Usage: paquet_debian.sh SOURCE_FOLDER VERSION
set -euo pipefail
SOURCES="$1"
VERSION="$2"
echecs=0
echec() { echo "ECHEC: $*" >&2; echecs=$((echecs + 1)); }

# The `construction` list of the set-up script, as bash reads it.
eval "$(sed -n '/^construction=(/,/)/p' "$SOURCES/scripts/installer-dependances.sh")"
# A field of debian/control's paragraphs, its package names one a line (versions dropped).
champ() {
    awk -v nom="$1" '
        /^[^ ]/ { dans = index($0, nom ":") == 1; if (dans) sub("^" nom ":", "") }
        dans { print }' "$SOURCES/debian/control" |
        tr ',' '\n' | sed 's/(.*)//; s/^ *//; s/ *$//' | grep -v '^$'
}
construction_paquet=$(champ Build-Depends)
recommandes=$(champ Recommends)
for p in "${construction[@]}"; do
    case "$p" in
    build-essential) ;; # every package build has it
    # Used only when the program runs: the font the face resolves to, the opener of the links,
    # Qt's own texts in the user's language.
    fonts-liberation | xdg-utils | qt6-translations-l10n)
        grep -qx "$p" <<<"$recommandes" || echec "$p n'est pas recommandé par le paquet" ;;
    *) grep -qx "$p" <<<"$construction_paquet" || echec "$p manque à Build-Depends" ;;
    esac
done
grep -qx 'debhelper-compat' <<<"$construction_paquet" || echec "pas de debhelper-compat"
grep -q 'debhelper-compat (= 13)' "$SOURCES/debian/control" || echec "debhelper n'est pas au niveau 13"
grep -q "^	dh \$@ --buildsystem=cmake$" "$SOURCES/debian/rules" || echec "debian/rules n'appelle pas dh avec CMake"

premiere=$(head -n 1 "$SOURCES/debian/changelog")
[[ "$premiere" == "horloge-orvo ($VERSION) "* ]] \
    || echec "debian/changelog commence par « $premiere », la version du projet est $VERSION"

[ "$echecs" -eq 0 ] && echo "ok: paquet Debian conforme au projet"
[ "$echecs" -eq 0 ]
