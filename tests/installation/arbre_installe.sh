#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installed tree, as `cmake --install` lays it out under a temporary prefix: the launcher, the
# AppStream file, the icon at every size and the manual page each pass the desktop's own checks;
# the installed program starts its sound player where it is installed, and without it still rings.
# Usage: arbre_installe.sh BUILD_FOLDER SOURCE_FOLDER
set -euo pipefail
CONSTRUCTION="$1"
SOURCES="$2"
RACINE="$(mktemp -d)"
trap 'rm -rf "$RACINE"' EXIT
echecs=0
echec() { echo "ECHEC: $*" >&2; echecs=$((echecs + 1)); }

cmake --install "$CONSTRUCTION" --prefix "$RACINE/usr" >/dev/null
partage="$RACINE/usr/share"
id=org.example.HorlogeOrvo

[ -x "$RACINE/usr/bin/horloge-orvo" ] || echec "pas d'exécutable dans bin/"
bibliotheques=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$CONSTRUCTION/CMakeCache.txt")
module="usr/$bibliotheques/horloge-orvo/horloge-orvo-son"

# sonner JOURNAL: the installed program, offscreen, armed for the minute its faked wall clock
# starts in, with an audio server that accepts and never answers (so that each sound's player
# waits, and is ended, before the bell replaces the sound), until a player has been seen or three
# seconds have passed, then asked to end; its standard error goes to JOURNAL. Sets LECTEUR_LANCE
# to the program file of the first player the clock started, if it did.
sonner() {
    local travail="$RACINE/travail" pid muet faketime enfant
    faketime=$(dpkg -L libfaketime | grep '/libfaketime\.so\.1$' | head -n 1)
    rm -rf "$travail" && mkdir -p -m 700 "$travail/run"
    python3 -c 'import socket,sys,time
s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); s.listen(9); time.sleep(60)' \
        "$travail/muet" &
    muet=$!
    for _ in $(seq 100); do [ -S "$travail/muet" ] && break; sleep 0.05; done
    printf '0,48,,0,0,"07","30",1,0,0\r\n' >"$travail/config.cfg"
    (cd "$travail" && exec env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$travail/run" \
        PULSE_SERVER="unix:$travail/muet" LD_PRELOAD="$faketime" \
        FAKETIME="@2026-12-22 07:30:00" FAKETIME_DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1 \
        "$RACINE/usr/bin/horloge-orvo" 2>"$1") &
    pid=$!
    LECTEUR_LANCE=""
    # The first alarm tick comes at once, and one every second after it.
    for _ in $(seq 60); do
        for enfant in $(ps -o pid= --ppid "$pid"); do
            LECTEUR_LANCE=$(readlink "/proc/$enfant/exe" 2>/dev/null) && break
        done
        [ -z "$LECTEUR_LANCE" ] && ! grep -q 'lecteur de son' "$1" 2>/dev/null || break
        sleep 0.05
    done
    sleep 1
    kill -0 "$pid" 2>/dev/null || echec "le programme installé s'est arrêté pendant l'alarme"
    kill -TERM "$pid"
    wait "$pid" || echec "le programme installé finit avec le statut $?"
    kill "$muet"
    wait "$muet" 2>/dev/null || true
}

sonner "$RACINE/journal"
[ "$LECTEUR_LANCE" = "$RACINE/$module" ] \
    || echec "lecteur de son lancé: « $LECTEUR_LANCE » au lieu de $RACINE/$module"
if grep -q 'lecteur de son' "$RACINE/journal"; then echec "$(cat "$RACINE/journal")"; fi
# Without its player the alarm still rings: one line says so for the whole run.
mv "$RACINE/$module" "$RACINE/module-retire"
sonner "$RACINE/journal"
[ -z "$LECTEUR_LANCE" ] || echec "lecteur lancé de $LECTEUR_LANCE"
lignes=$(grep -c "lecteur de son $RACINE/$module non lancé (.\+)" "$RACINE/journal" || true)
[ "$lignes" -eq 1 ] || echec "$lignes lignes sur le lecteur absent: $(cat "$RACINE/journal")"
mv "$RACINE/module-retire" "$RACINE/$module"
rm -rf "$RACINE/travail" "$RACINE/journal"

lanceur="$partage/applications/$id.desktop"
if [ -f "$lanceur" ]; then
    sortie=$(desktop-file-validate "$lanceur" 2>&1) || echec "desktop-file-validate: $sortie"
    # desktop-file-validate prints warnings and hints with a zero status too.
    [ -z "$sortie" ] || echec "desktop-file-validate signale: $sortie"
    # The launcher starts the clock in the desktop's settings folder, with no field code that
    # could bring outside text into the command.
    exec_ligne=$(sed -n 's/^Exec=//p' "$lanceur")
    [ "$exec_ligne" = "horloge-orvo --dossier-config" ] || echec "Exec=$exec_ligne"
    grep -qx 'Icon=org.example.HorlogeOrvo' "$lanceur" || echec "Icon= ne nomme pas $id"
    grep -q '^StartupWMClass=.' "$lanceur" || echec "pas de StartupWMClass"
    grep -q '^Keywords\[fr\]=.*horloge' "$lanceur" || echec "pas de mots-clés français"
    grep -q '^Keywords\[en\]=.*clock' "$lanceur" || echec "pas de mots-clés anglais"
else
    echec "pas de lanceur $lanceur"
fi

meta="$partage/metainfo/$id.metainfo.xml"
if [ -f "$meta" ]; then
    sortie=$(appstreamcli validate --no-net --no-color "$meta" 2>&1) \
        || echec "appstreamcli validate: $sortie"
    # Infos and warnings are reported with a zero status: none is accepted.
    if grep -Eq '^[EWI]:' <<<"$sortie"; then echec "appstreamcli signale: $sortie"; fi
    for balise in '<screenshot ' '<release version=.* date=' '<content_rating ' \
        '<url type="homepage">' '<developer_name>' '<launchable type="desktop-id">'"$id"; do
        grep -Eq "$balise" "$meta" || echec "metainfo sans $balise"
    done
    # The screenshot's stated size is that of the picture it stands for, docs/capture.png.
    annoncee=$(sed -n 's/.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)".*/\1x\2/p' "$meta")
    reelle=$(identify -format '%wx%h' "$SOURCES/docs/capture.png")
    [ "$annoncee" = "$reelle" ] || echec "capture annoncée $annoncee, docs/capture.png mesure $reelle"
else
    echec "pas de metainfo $meta"
fi

for cote in 16 22 32 48 64 128 256; do
    icone="$partage/icons/hicolor/${cote}x${cote}/apps/$id.png"
    if [ -f "$icone" ]; then
        taille=$(identify -format '%wx%h' "$icone")
        [ "$taille" = "${cote}x${cote}" ] || echec "$icone mesure $taille"
    else
        echec "pas d'icône de $cote px"
    fi
done
svg="$partage/icons/hicolor/scalable/apps/$id.svg"
if [ -f "$svg" ]; then
    # Rendered at 256 px it is the 256 px picture, give or take the smoothing of the edges.
    if rsvg-convert -w 256 -h 256 "$svg" -o "$RACINE/svg.png"; then
        ecart=$(compare -metric RMSE "$partage/icons/hicolor/256x256/apps/$id.png" "$RACINE/svg.png" \
            null: 2>&1 | sed 's/.*(\(.*\))/\1/') || true
        awk -v e="$ecart" 'BEGIN { exit !(e != "" && e < 0.02) }' \
            || echec "l'icône vectorielle diffère de celle de 256 px (écart $ecart)"
        rm -f "$RACINE/svg.png"
    else
        echec "$svg illisible"
    fi
else
    echec "pas d'icône vectorielle"
fi

manuel="$partage/man/man1/horloge-orvo.1"
if [ -f "$manuel" ]; then
    # The checks a Debian package's manual pages get.
    avertissements=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l -Tutf8 -Z "$manuel" 2>&1 >/dev/null)
    [ -z "$avertissements" ] || echec "man signale: $avertissements"
    texte=$(MANWIDTH=80 man -l "$manuel" 2>/dev/null)
    for mot in --help --version --dossier-config config.cfg XDG_CONFIG_HOME; do
        grep -q -- "$mot" <<<"$texte" || echec "la page de manuel ne parle pas de $mot"
    done
else
    echec "pas de page de manuel"
fi

# Nothing else is installed, and nothing outside the prefix.
attendus=$(printf '%s\n' usr/bin/horloge-orvo "$module" "usr/share/applications/$id.desktop" \
    "usr/share/metainfo/$id.metainfo.xml" usr/share/man/man1/horloge-orvo.1 \
    "usr/share/icons/hicolor/scalable/apps/$id.svg" \
    $(for c in 16 22 32 48 64 128 256; do echo "usr/share/icons/hicolor/${c}x${c}/apps/$id.png"; done) |
    sort)
installes=$(cd "$RACINE" && find . -type f | sed 's|^\./||' | sort)
[ "$installes" = "$attendus" ] || echec "fichiers installés: $(diff <(echo "$attendus") <(echo "$installes") | grep '^[<>]' | tr '\n' ' ')"

# The sources the tree came from: the launcher's window class is the one the program gives.
grep -qx 'StartupWMClass=Horloge Orvo' "$SOURCES/assets/$id.desktop" || echec "StartupWMClass"

[ "$echecs" -eq 0 ] && echo "ok: arbre installé conforme"
[ "$echecs" -eq 0 ]
