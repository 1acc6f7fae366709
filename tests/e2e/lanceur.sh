#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The menu's launcher: its Exec line starts the clock in ${XDG_CONFIG_HOME:-~/.config}/horloge-orvo
# (created when missing), where config.cfg is read and written, while a start from a shell keeps
# the current directory; the window's class is the launcher's StartupWMClass.
source "$(dirname "$0")/lib.sh"
LANCEUR="$(dirname "$0")/../../assets/org.example.HorlogeOrvo.desktop"
demarrer_x

# The launcher's command, as a desktop runs it: no field code, no quoting, the program on PATH.
read -r -a commande < <(sed -n 's/^Exec=//p' "$LANCEUR")
[ "${commande[0]}" = horloge-orvo ] || echec "Exec ne lance pas horloge-orvo: ${commande[*]}"
if grep -q '[%"'"'"'\\$`]' <<<"${commande[*]}"; then echec "Exec contient un code ou une citation"; fi
mkdir "$PRIVE/bin"
ln -s "$(realpath "$HORLOGE")" "$PRIVE/bin/horloge-orvo"

# lancer [ENV=VAL...] -- [ARGUMENT...]: starts the clock in the working folder, the arguments
# after "--" given to it; sets HORLOGE_PID.
lancer() {
    local env=()
    while [ "$1" != -- ]; do env+=("$1"); shift; done
    shift
    (cd "$TRAVAIL" && exec env "${env[@]}" PATH="$PRIVE/bin:$PATH" "$@" >>"$PRIVE/sortie.log" 2>&1) &
    HORLOGE_PID=$!
    garder "$HORLOGE_PID"
}

# 1. From the menu, with XDG_CONFIG_HOME naming a folder that does not exist yet.
xdg="$PRIVE/xdg/config"
lancer XDG_CONFIG_HOME="$xdg" -- "${commande[@]}"
id=$(attendre_fenetre '^Horloge Orvo')
attendre "$ATTENTE" test -f "$xdg/horloge-orvo/config.cfg" || echec "pas de config.cfg dans $xdg/horloge-orvo"
[ ! -e "$TRAVAIL/config.cfg" ] || echec "config.cfg écrit dans le dossier courant"
[ "$(stat -c %a "$xdg/horloge-orvo")" = 700 ] || echec "droits $(stat -c %a "$xdg/horloge-orvo")"
classe=$(xprop -id "$id" WM_CLASS | sed 's/.*", "\(.*\)"$/\1/')
attendue=$(sed -n 's/^StartupWMClass=//p' "$LANCEUR")
[ "$classe" = "$attendue" ] || echec "classe de fenêtre « $classe », lanceur « $attendue »"
fermer "$id"

# 2. Without XDG_CONFIG_HOME: HOME/.config/horloge-orvo, whose stored settings are read (a font
#    size of 20 points comes back at the close, where a fresh clock would write 48).
maison="$PRIVE/maison"
mkdir -p "$maison/.config/horloge-orvo"
printf '0,20,2250,1800,0,"00","00",0,0,0\r\n' >"$maison/.config/horloge-orvo/config.cfg"
lancer -u XDG_CONFIG_HOME HOME="$maison" -- "${commande[@]}"
id=$(attendre_fenetre '^Horloge Orvo')
fermer "$id"
taille=$(cut -d, -f2 <"$maison/.config/horloge-orvo/config.cfg")
[ "$taille" = 20 ] || echec "taille de police $taille: les réglages du dossier n'ont pas été lus"
[ ! -e "$TRAVAIL/config.cfg" ] || echec "config.cfg écrit dans le dossier courant"

# 3. From a shell, without the option: the current directory, whatever XDG_CONFIG_HOME says.
lancer XDG_CONFIG_HOME="$xdg" HOME="$maison" -- horloge-orvo
id=$(attendre_fenetre '^Horloge Orvo')
attendre "$ATTENTE" test -f "$TRAVAIL/config.cfg" || echec "pas de config.cfg dans le dossier courant"
fermer "$id"
[ "$(cut -d, -f2 <"$maison/.config/horloge-orvo/config.cfg")" = 20 ] \
    || echec "le dossier des réglages a été touché par un lancement depuis le terminal"
echo "ok: lanceur, dossier des réglages et classe de fenêtre"
