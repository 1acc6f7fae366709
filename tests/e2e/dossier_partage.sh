#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# root's clock keeps its settings in a shared folder (sticky, writable by all), where another
# user holds the temporary name with a FIFO, so that every save is made in place, and swaps
# config.cfg as fast as it can between a regular file of its own and a link to a file of root's
# outside the folder. The clock saves at every size event meanwhile. Whatever the timing, the
# victim file is never written, the FIFO never opened and the user's entries never removed; the
# clock goes on saving into the regular file whenever it finds one, and a SIGTERM ends it with
# status 0.
# Usage: dossier_partage.sh HORLOGE [SECONDES]
source "$(dirname "$0")/lib.sh"
DUREE="${2:-40}"
AUTRE=65534 # nobody: the other user of the shared folder

[ "$(id -u)" -eq 0 ] || {
    echo "sauté: il faut être root pour jouer l'horloge de root et un autre utilisateur"
    exit 0
}
# The link is only followed where the kernel lets links in sticky folders be followed; with the
# protection on, the race still runs, and the clock's own checks are then not the only guard.
protection=$(cat /proc/sys/fs/protected_symlinks 2>/dev/null || echo ?)

demarrer_x
chmod 1777 "$TRAVAIL"
TEMPORAIRE="config.cfg.horloge-orvo.tmp"
VICTIME="$PRIVE/victime"
printf 'à root seul\n' >"$VICTIME"
chmod 600 "$VICTIME"
empreinte_victime=$(stat -c '%i %s %Y' "$VICTIME")$(sha256sum <"$VICTIME")

# The other user's side, in one process that swaps by rename (atomic) as fast as it can, and
# counts the times it found its regular file rewritten by the clock before swapping it away.
cat >"$PRIVE/autre.py" <<'EOF'
import os, random, sys, time
victime, duree, pret, fin = sys.argv[1], float(sys.argv[2]), sys.argv[3], sys.argv[4]
record = b'1,48,1200,600,0,"07","30",1,1,0\r\n'
os.mkfifo("config.cfg.horloge-orvo.tmp", 0o666)
with open("plan", "wb") as f:
    f.write(record)
os.rename("plan", "config.cfg")
open(pret, "w").close()
echanges = reecrits = 0
limite = time.monotonic() + duree
while time.monotonic() < limite:
    with open("plan", "wb") as f:
        f.write(record)
    # The regular file stays for a while of random length, as long as a save or so, then the
    # link takes its place for as short a time as renames allow.
    attente = time.perf_counter() + random.random() * 1e-4
    while time.perf_counter() < attente:
        pass
    fd = os.open("config.cfg", os.O_RDONLY | os.O_NOFOLLOW)
    if os.read(fd, 200) != record:
        reecrits += 1
    os.close(fd)
    os.symlink(victime, "lien")
    os.rename("lien", "config.cfg")
    os.rename("plan", "config.cfg")
    echanges += 1
with open(fin, "w") as f:
    f.write("%d %d\n" % (echanges, reecrits))
EOF
chmod 644 "$PRIVE/autre.py"
chmod 711 "$PRIVE"
(cd "$TRAVAIL" && exec setpriv --reuid=$AUTRE --regid=$AUTRE --clear-groups \
    /usr/bin/python3 "$PRIVE/autre.py" "$VICTIME" "$DUREE" "$TRAVAIL/.pret" "$TRAVAIL/.fin") \
    >"$PRIVE/autre.log" 2>&1 &
AUTRE_PID=$!
garder "$AUTRE_PID"
attendre 20 test -e "$TRAVAIL/.pret" || echec "l'autre utilisateur n'a pas démarré: $(cat "$PRIVE/autre.log")"
empreinte_fifo=$(stat -c '%F %i %U' "$TRAVAIL/$TEMPORAIRE")

lancer_horloge
id=$(attendre_fenetre '^(Horloge Orvo|Alarme [0-9])') || { cat "$PRIVE/sortie.log"; exit 1; }

# Size events, alternately larger and smaller, each of which saves, until the other user is done.
tailles=0
while vivant "$AUTRE_PID"; do
    commandes=()
    for i in $(seq 1 20); do
        commandes+=(windowsize "$id" $((300 + (i % 2) * 40)) $((100 + (i % 2) * 20)))
    done
    xdotool "${commandes[@]}" >/dev/null 2>&1 || true
    tailles=$((tailles + 20))
done
wait "$AUTRE_PID" || echec "l'autre utilisateur a échoué: $(cat "$PRIVE/autre.log")"
read -r echanges reecrits <"$TRAVAIL/.fin"

vivant "$HORLOGE_PID" || echec "l'horloge s'est arrêtée: $(cat "$PRIVE/sortie.log")"
[ "$(stat -c '%i %s %Y' "$VICTIME")$(sha256sum <"$VICTIME")" = "$empreinte_victime" ] ||
    echec "le fichier de root hors du dossier a été écrit: $(od -c "$VICTIME" | head -n 3)"
[ "$(stat -c '%F %i %U' "$TRAVAIL/$TEMPORAIRE")" = "$empreinte_fifo" ] ||
    echec "le nom temporaire de l'autre utilisateur a changé: $(ls -la "$TRAVAIL")"
# The clock wrote into the other user's regular file: the open path was run, and raced.
[ "$reecrits" -ge 20 ] || echec "l'horloge n'a réécrit le fichier que $reecrits fois en $echanges échanges"

signaler TERM "$HORLOGE_PID"
attendre_fin_normale "$HORLOGE_PID"
[ "$(stat -c '%i %s %Y' "$VICTIME")$(sha256sum <"$VICTIME")" = "$empreinte_victime" ] ||
    echec "le fichier de root hors du dossier a été écrit à l'arrêt"
echo "ok: ${DUREE} s, protected_symlinks=$protection, $echanges échanges fichier/lien," \
    "$tailles changements de taille, fichier réécrit sur place $reecrits fois, victime intacte"
