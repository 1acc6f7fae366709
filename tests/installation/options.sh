#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The command line of the real executable, with no display at all: the help and the version print
# and end with status 0, a mistake prints one line on the error output and ends with status 2.
# Usage: options.sh EXECUTABLE VERSION
set -euo pipefail
HORLOGE="$(realpath "$1")"
VERSION="$2"
PRIVE="$(mktemp -d)"
trap 'rm -rf "$PRIVE"' EXIT
echecs=0

# cas NOM STATUT SORTIE ERREUR ARGUMENT...: runs the clock with the arguments in an empty folder.
# SORTIE is an extended regex the whole standard output must match, or "" for none;
# ERREUR is the exact number of lines expected on the error output.
cas() {
    local nom="$1" statut="$2" sortie="$3" erreur="$4"
    shift 4
    local dossier="$PRIVE/$nom"
    mkdir -p "$dossier"
    local recu=0
    (cd "$dossier" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        timeout 10 "$HORLOGE" "$@" >"$PRIVE/out" 2>"$PRIVE/err") || recu=$?
    local faute=""
    [ "$recu" -eq "$statut" ] || faute+=" statut $recu au lieu de $statut;"
    if [ -z "$sortie" ]; then
        [ ! -s "$PRIVE/out" ] || faute+=" sortie inattendue;"
    else
        local texte=""
        IFS= read -rd '' texte <"$PRIVE/out" || true
        [[ "$texte" =~ $sortie ]] || faute+=" sortie ne correspond pas à /$sortie/;"
    fi
    [ "$(wc -l <"$PRIVE/err")" -eq "$erreur" ] || faute+=" $(wc -l <"$PRIVE/err") lignes d'erreur au lieu de $erreur;"
    [ -z "$(ls -A "$dossier")" ] || faute+=" a écrit dans le dossier courant: $(ls -A "$dossier");"
    if [ -n "$faute" ]; then
        echo "ECHEC $nom ($*):$faute" >&2
        sed 's/^/  sortie: /' "$PRIVE/out" >&2
        sed 's/^/  erreur: /' "$PRIVE/err" >&2
        echecs=$((echecs + 1))
    else
        echo "ok $nom"
    fi
}

version="^Horloge Orvo ${VERSION//./\\.}"$'\n'"$"
aide="^Utilisation : horloge-orvo \[options\]"$'\n'".*--dossier-config.*config\.cfg.*"$'\n'"$"
#   name                      status stdout     stderr arguments
cas aide_longue               0      "$aide"    0      --help
cas aide_courte               0      "$aide"    0      -h
cas aide_avec_dossier         0      "$aide"    0      --dossier-config --help
cas version_longue            0      "$version" 0      --version
cas version_courte            0      "$version" 0      -v
cas option_inconnue           2      ""         1      --reveil
cas option_courte_inconnue    2      ""         1      -x
cas inconnue_apres_aide       2      ""         1      --help --reveil
cas argument_en_trop          2      ""         1      config.cfg
cas valeur_sur_un_drapeau     2      ""         1      --dossier-config=/tmp
cas valeur_manquante          2      ""         1      -platform

# The error line names the option as typed.
(env -u DISPLAY "$HORLOGE" --reveil 2>&1 || true) | grep -q -- '« --reveil »' \
    || { echo "ECHEC: l'erreur ne nomme pas --reveil" >&2; echecs=$((echecs + 1)); }

[ "$echecs" -eq 0 ] || exit 1
