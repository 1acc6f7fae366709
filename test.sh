#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds and runs every test headless.
set -euo pipefail
racine="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$racine/scripts/installer-dependances.sh" test
cmake -S "$racine" -B "$racine/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
cmake --build "$racine/build" -j"$(nproc)"
cd "$racine/build"
statut=0
ctest --output-on-failure -j"$(nproc)" "$@" || statut=$?
[ "$statut" -eq 0 ] && exit 0

# A red run ends with what failed, where each failure's output is, and how to run one again.
echecs="$racine/build/Testing/echecs"
rm -rf "$echecs" && mkdir -p "$echecs"
premier=
echo
echo "Tests en échec :"
while IFS=: read -r _ nom; do
    [ -n "$nom" ] || continue
    premier=${premier:-$nom}
    awk -v debut="Testing: $nom" -v fin="\"$nom\" end time:" '
        !dedans && substr($0, length($0) - length(debut) + 1) == debut { dedans = 1 }
        dedans { print }
        dedans && index($0, fin) == 1 { exit }' Testing/Temporary/LastTest.log >"$echecs/$nom.log"
    echo "  $nom : sortie dans $echecs/$nom.log"
    if [ -d "$racine/build/Testing/journaux/$nom" ]; then
        echo "      journaux de son bureau de test dans $racine/build/Testing/journaux/$nom/"
    fi
done <Testing/Temporary/LastTestsFailed.log
echo "Pour en relancer un (ici le premier), dans $racine/build :"
echo "  ctest -R '^${premier:-NOM}\$' --output-on-failure"
exit "$statut"
