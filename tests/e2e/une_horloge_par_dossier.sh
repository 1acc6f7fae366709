#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One clock per settings folder. A second start in a folder whose clock runs brings that clock to
# the front (active and above the others) and ends with status 0, writing nothing; a folder
# reached through a link is the same folder; copies in different folders run side by side; the
# lock of a copy killed outright is taken over by the next start.
source "$(dirname "$0")/lib.sh"
demarrer_x

AUTRE="$PRIVE/autre"
mkdir "$AUTRE"

# lancer_dans DOSSIER: starts a clock there in the background; sets HORLOGE_PID.
lancer_dans() {
    (cd "$1" && exec "$HORLOGE" >>"$PRIVE/sortie.log" 2>&1) &
    HORLOGE_PID=$!
    garder "$HORLOGE_PID"
}

# fenetre_de PID: the visible clock window of that process, once it shows.
fenetre_de() {
    attendre 20 sh -c "xdotool search --all --onlyvisible --pid $1 --name '^Horloge Orvo' | grep -q ." \
        || echec "pas de fenêtre pour le processus $1"
    xdotool search --all --onlyvisible --pid "$1" --name '^Horloge Orvo' | head -n 1
}

active() { xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //' | xargs printf '%d\n'; }
# au_dessus A B: A is stacked above B.
au_dessus() {
    local pile
    pile=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
    local rang=0 ra=-1 rb=-1 w
    for w in $pile; do
        [ "$((w))" -eq "$1" ] && ra=$rang
        [ "$((w))" -eq "$2" ] && rb=$rang
        rang=$((rang + 1))
    done
    [ "$ra" -gt "$rb" ] && [ "$rb" -ge 0 ]
}
# contenu DOSSIER: every name in the folder with the checksum of its bytes.
contenu() { (cd "$1" && find . -mindepth 1 -printf '%p ' -exec sh -c 'test -f "$1" && md5sum <"$1" || echo -' _ {} \; | sort); }

# Clock A in the working folder, clock B in another: both run.
lancer_dans "$TRAVAIL"
pid_a=$HORLOGE_PID
id_a=$(fenetre_de "$pid_a")
lancer_dans "$AUTRE"
pid_b=$HORLOGE_PID
id_b=$(fenetre_de "$pid_b")
attendre "$ATTENTE" test -f "$TRAVAIL/config.cfg" || echec "A n'a pas écrit config.cfg"
attendre "$ATTENTE" test -f "$AUTRE/config.cfg" || echec "B n'a pas écrit config.cfg"
echo "ok: deux dossiers, deux horloges ($pid_a, $pid_b)"

# B over A, and B active through a click on its title bar, three quarters along, where A does
# not cover it.
deplacer "$id_a" 300 300
deplacer "$id_b" 450 350
read -r bx by < <(origine_cadre "$id_b")
bx=$((bx + $(xwininfo -id "$id_b" | sed -n 's/.*Width: *//p') * 3 / 4))
xdotool mousemove "$bx" $((by + 8)) click 1
attendre "$ATTENTE" sh -c "[ \"\$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //' | xargs printf '%d')\" -eq $id_b ]" \
    || echec "B n'est pas devenue active"
au_dessus "$id_b" "$id_a" || echec "B n'est pas au-dessus de A"
avant=$(contenu "$TRAVAIL")

# A second start in A's folder, then one through a link to it: each brings A to the front.
ln -s "$TRAVAIL" "$PRIVE/lien"
for dossier in "$TRAVAIL" "$PRIVE/lien"; do
    statut=0
    (cd "$dossier" && timeout 20 "$HORLOGE" >"$PRIVE/second.log" 2>&1) || statut=$?
    [ "$statut" -eq 0 ] || echec "second lancement dans $dossier: statut $statut, $(cat "$PRIVE/second.log")"
    [ ! -s "$PRIVE/second.log" ] || echec "second lancement bavard: $(cat "$PRIVE/second.log")"
    attendre "$ATTENTE" sh -c "[ \"\$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //' | xargs printf '%d')\" -eq $id_a ]" \
        || echec "A n'est pas devenue active après le second lancement dans $dossier"
    attendre "$ATTENTE" au_dessus "$id_a" "$id_b" || echec "A n'est pas passée au-dessus de B ($dossier)"
    vivant "$pid_a" && vivant "$pid_b" || echec "une horloge s'est arrêtée"
    [ "$(xdotool search --onlyvisible --name '^Horloge Orvo' | wc -l)" -eq 2 ] \
        || echec "autre chose que deux horloges à l'écran"
    [ "$(contenu "$TRAVAIL")" = "$avant" ] || echec "le dossier a changé: $(contenu "$TRAVAIL")"
    echo "ok: second lancement dans $dossier, A au premier plan"
    # B in front again for the next round.
    xdotool mousemove "$bx" $((by + 8)) click 1
    attendre "$ATTENTE" au_dessus "$id_b" "$id_a" || echec "B n'est pas revenue au-dessus"
done

# A killed outright leaves its lock behind: the next start in that folder takes it over and runs.
signaler KILL "$pid_a"
attendre_fin "$pid_a" 10
ls "$XDG_RUNTIME_DIR"/horloge-orvo-*.lock >/dev/null || echec "pas de verrou laissé par A"
lancer_dans "$TRAVAIL"
pid_c=$HORLOGE_PID
id_c=$(fenetre_de "$pid_c")
vivant "$pid_c" || echec "la nouvelle horloge ne tourne pas"
grep -q . "$PRIVE/sortie.log" && echec "les horloges ont écrit: $(cat "$PRIVE/sortie.log")"
echo "ok: verrou d'un processus mort repris ($pid_c)"

# A copy killed between creating its lock file and writing who holds it leaves an empty lock: a
# start right after waits until it is older than writing it takes, then takes it over too.
signaler KILL "$pid_c"
attendre_fin "$pid_c" 10
verrou="$XDG_RUNTIME_DIR/$(printf 'horloge-orvo-%s.lock' \
    "$(printf '%s' "$(realpath "$TRAVAIL")" | sha256sum | cut -c1-32)")"
[ -f "$verrou" ] || echec "pas de verrou laissé par C à $verrou"
: >"$verrou"
lancer_dans "$TRAVAIL"
pid_c=$HORLOGE_PID
id_c=$(fenetre_de "$pid_c")
grep -q . "$PRIVE/sortie.log" && echec "les horloges ont écrit: $(cat "$PRIVE/sortie.log")"
echo "ok: verrou vide d'un processus tué en le prenant repris ($pid_c)"

# Process numbers are reused: a copy killed outright whose number now belongs to another running
# program, here a clock of another folder, leaves a lock that still names a live process. The
# running copy holds its lock file locked as long as it lives; the next start takes over one that
# nobody holds.
signaler KILL "$pid_c"
attendre_fin "$pid_c" 10
[ -f "$verrou" ] || echec "pas de verrou laissé par C à $verrou"
sed -i "1s/.*/$pid_b/" "$verrou"
lancer_dans "$TRAVAIL"
pid_c=$HORLOGE_PID
id_c=$(fenetre_de "$pid_c")
grep -q . "$PRIVE/sortie.log" && echec "les horloges ont écrit: $(cat "$PRIVE/sortie.log")"
echo "ok: verrou d'un processus mort dont le numéro est repris par une autre horloge repris ($pid_c)"

HORLOGE_PID=$pid_c
fermer "$id_c"
HORLOGE_PID=$pid_b
fermer "$id_b"
[ -z "$(ls "$XDG_RUNTIME_DIR" | grep horloge-orvo)" ] || echec "restes dans le dossier d'exécution: $(ls "$XDG_RUNTIME_DIR")"
echo "ok: rien ne reste après les fermetures"
