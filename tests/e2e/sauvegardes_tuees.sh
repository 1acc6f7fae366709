#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The clock killed (SIGKILL) at random instants while it saves: during its start-up and during
# bursts of size events, each of which saves. After every kill config.cfg must hold a whole
# record, the user's alarm and colours kept, and the folder at most one leftover temporary file;
# the next start removes it.
# Usage: sauvegardes_tuees.sh HORLOGE [normal|sur-place] [KILLS]
#   normal:    the folder takes the temporary file that replaces config.cfg;
#   sur-place: the folder refuses it (immutable as root, read-only otherwise), so config.cfg is
#              rewritten in place.
source "$(dirname "$0")/lib.sh"
CHEMIN="${2:-normal}"
COUPS="${3:-50}"
TEMPORAIRE="config.cfg.horloge-orvo.tmp"
HORLOGE_PID=""

liberer_dossier() {
    chattr -i "$TRAVAIL" 2>/dev/null || true
    chmod u+w "$TRAVAIL" 2>/dev/null || true
}
fin() {
    local statut=$?
    if [ -n "$HORLOGE_PID" ]; then
        signaler KILL "$HORLOGE_PID" || true
        wait "$HORLOGE_PID" 2>/dev/null || true
    fi
    liberer_dossier
    nettoyer "$statut"
}
trap fin EXIT

demarrer_x
printf '1,48,1200,600,0,"07","30",1,1,0\r\n' >"$TRAVAIL/config.cfg"
case "$CHEMIN" in
normal) ;;
sur-place)
    if [ "$(id -u)" -eq 0 ]; then
        chattr +i "$TRAVAIL" || echec "chattr +i refusé sur $TRAVAIL"
    else
        chmod a-w "$TRAVAIL"
    fi
    ;;
*) echec "chemin inconnu: $CHEMIN" ;;
esac
inode_depart=$(stat -c %i "$TRAVAIL/config.cfg")

# salve ID: size events on the window, alternately larger and smaller, until it goes.
salve() {
    local commandes=() i
    for i in $(seq 1 60); do
        commandes+=(windowsize "$1" $((300 + (i % 2) * 40)) $((100 + (i % 2) * 20)) sleep 0.01)
    done
    xdotool "${commandes[@]}" >/dev/null 2>&1 || true
}

# verifier N: the state the kill number N left.
tailles=()
restes=0
bourres=0
remplacements=0
inode_avant=$inode_depart
verifier() {
    local f="$TRAVAIL/config.cfg" autres inode
    [ -f "$f" ] || echec "coup $1: config.cfg absent ou pas un fichier ordinaire"
    # One record, the alarm and the colour as the user set them, the font size never the 0 of
    # a record saved over an empty read; blank lines after it are padding of an in-place
    # rewrite stopped before its cut, which the reader skips.
    LC_ALL=C awk '
        NR == 1 { if ($0 !~ /^1,[1-9][0-9]*,1200,600,[01],"07","30",1,[01],[01]\r$/) mauvais = 1; next }
        $0 != "" { mauvais = 1 }
        END { exit (NR < 1 || mauvais) }' "$f" ||
        echec "coup $1: record invalide: $(od -c "$f" | head -n 5)"
    [ "$(LC_ALL=C awk 'END { print NR }' "$f")" -eq 1 ] && [ "$(tail -c 2 "$f" | od -An -c | tr -d ' ')" = '\r\n' ] ||
        bourres=$((bourres + 1))
    tailles+=("$(cut -d, -f2 <"$f" | head -n 1)")
    autres=$(ls -A "$TRAVAIL" | grep -vx config.cfg || true)
    if [ -n "$autres" ]; then
        [ "$autres" = "$TEMPORAIRE" ] || echec "coup $1: restes dans le dossier: $autres"
        restes=$((restes + 1))
    fi
    inode=$(stat -c %i "$f")
    if [ "$CHEMIN" = sur-place ]; then
        [ "$inode" = "$inode_depart" ] || echec "coup $1: config.cfg remplacé au lieu d'être réécrit"
    elif [ "$inode" != "$inode_avant" ]; then
        remplacements=$((remplacements + 1))
    fi
    inode_avant=$inode
}

debut=$(date +%s)
for coup in $(seq 1 "$COUPS"); do
    (cd "$TRAVAIL" && exec "$HORLOGE" >>"$PRIVE/sortie.log" 2>&1) &
    HORLOGE_PID=$!
    reconnaitre "$HORLOGE_PID"
    # Killed anywhere from its first instants (start-up saves) to well into the burst. Every
    # fourth kill, and every kill until the size has changed once, counts its delay from the
    # window's showing, not from the start: on a loaded machine the window can take longer to
    # show than the longest delay, and those kills would all fall in the start-up.
    delai=$((RANDOM % 600))
    limite=$(($(date +%s%N) + delai * 1000000))
    depuis_fenetre=0
    if [ $((coup % 4)) -eq 0 ] || [ "$(printf '%s\n' "${tailles[@]}" | sort -u | wc -l)" -lt 2 ]; then
        depuis_fenetre=1
        limite=$(($(date +%s%N) + ATTENTE * 1000000000))
    fi
    id=""
    while [ -z "$id" ] && [ "$(date +%s%N)" -lt "$limite" ]; do
        id=$(xdotool search --onlyvisible --pid "$HORLOGE_PID" --name '^(Horloge Orvo|Alarme [0-9])' 2>/dev/null |
            head -n 1 || true)
        [ -n "$id" ] || sleep 0.01
    done
    if [ "$depuis_fenetre" = 1 ]; then
        [ -n "$id" ] || echec "coup $coup: la fenêtre ne s'est pas montrée en $ATTENTE s"
        limite=$(($(date +%s%N) + delai * 1000000))
    fi
    salve_pid=""
    if [ -n "$id" ]; then
        salve "$id" &
        salve_pid=$!
        reconnaitre "$salve_pid"
    fi
    jusqua "$limite"
    signaler KILL "$HORLOGE_PID"
    wait "$HORLOGE_PID" 2>/dev/null || true
    HORLOGE_PID=""
    if [ -n "$salve_pid" ]; then
        signaler TERM "$salve_pid" || true
        wait "$salve_pid" 2>/dev/null || true
    fi
    verifier "$coup"
done
duree=$(($(date +%s) - debut))

# The saves did happen: the font size moved between kills.
distinctes=$(printf '%s\n' "${tailles[@]}" | sort -u | wc -l)
[ "$distinctes" -ge 2 ] || echec "la taille n'a jamais changé: aucune sauvegarde interrompue"

# The next start removes what the killed ones left; a close saves and ends.
(cd "$TRAVAIL" && exec "$HORLOGE" >>"$PRIVE/sortie.log" 2>&1) &
HORLOGE_PID=$!
attendre 20 sh -c "xdotool search --onlyvisible --pid $HORLOGE_PID --name '^(Horloge Orvo|Alarme [0-9])' | grep -q ." ||
    echec "pas de fenêtre au dernier démarrage"
id=$(xdotool search --onlyvisible --pid "$HORLOGE_PID" --name '^(Horloge Orvo|Alarme [0-9])' | head -n 1)
wmctrl -i -c "$id"
attendre_fin_normale "$HORLOGE_PID"
HORLOGE_PID=""
verifier final
[ -z "$(ls -A "$TRAVAIL" | grep -vx config.cfg || true)" ] || echec "restes après un démarrage: $(ls -A "$TRAVAIL")"
! grep -q "impossible d'enregistrer" "$PRIVE/sortie.log" ||
    echec "des sauvegardes ont échoué: $(grep "impossible d'enregistrer" "$PRIVE/sortie.log" | head -n 3)"

echo "ok: $CHEMIN, $COUPS coups en $duree s; tailles vues: $distinctes; restes laissés: $restes;" \
    "record suivi de bourrage: $bourres; fichier remplacé: $remplacements fois"
