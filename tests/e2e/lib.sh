#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Shared steps of the end-to-end tests: a private X server with a window manager, an empty working
# folder, and clean-up of every process the test started (by PID).
# Argument: the clock's executable. ORVO_GESTIONNAIRE chooses the window manager: openbox (the
# default), openbox-nu (openbox drawing no decorations at all), metacity, icewm, kwin_x11 (KDE
# Plasma's), mutter (GNOME's, as an X11 window manager), xfwm4 (Xfce's), fluxbox, or one of two
# Wayland sessions with Xwayland: weston (weston's headless compositor; ORVO_GESTES_X11 then
# names the tool that clicks and closes, as Xwayland there has no pointer to move) and
# kwin_wayland (KDE Plasma's compositor on a virtual screen).
#
# How a test uses it (every step waits on what it can see, never on a fixed time):
#   - start each background process with `... &` then `garder $!`: nettoyer ends them, the last
#     started first, and SIGKILLs one that outlives SIGTERM by ORVO_DELAI_TERM seconds;
#   - wait with `attendre SECONDES COMMAND...` (the command, a shell function included, is run
#     again until it succeeds, a program ended when the time is up; write `attendre 5 sh -c "..."`
#     or a function for a condition that reads something anew on each try: the arguments are
#     expanded once);
#   - make a gesture once with `geste_jusqua SECONDES CONDITION COMMAND...` (never again until its
#     effect shows); a new tool that sends X events must wait for the server (a round trip)
#     before it leaves, as xdotool, wmctrl and gestes-x11 do;
#   - before a step that reaches the clock another way than X (a signal, the session manager),
#     `lu_par_l_horloge ID` waits until it has handled its X events so far; `deplacer ID X Y`
#     moves a window once and waits for that; `fausser_heure_mobile` and `avancer_heure` move
#     the clock's clocks on while it runs (a freeze of any length in no time);
#   - keep files in $PRIVE (logs: NAME.log there are kept in $ORVO_JOURNAUX when the test fails)
#     and give the clock $TRAVAIL; HOME and XDG_RUNTIME_DIR already point into $PRIVE.
set -euo pipefail

HORLOGE="$1"
GESTIONNAIRE_FENETRES="${ORVO_GESTIONNAIRE:-openbox}"
TRAVAIL="$(mktemp -d)"   # the clock's working folder, empty at start
PRIVE="$(mktemp -d)"     # the test's own files
PIDS=()
# The user's runtime directory, where the clock keeps the lock of its folder.
export XDG_RUNTIME_DIR="$PRIVE/run"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
# A home of the test's own: what the clock, the window managers and the tools keep in the user's
# home (caches, logs, session bus addresses) stays in the test's folder.
export HOME="$PRIVE/maison" XDG_CONFIG_HOME="$PRIVE/maison/.config" \
    XDG_CACHE_HOME="$PRIVE/maison/.cache" XDG_DATA_HOME="$PRIVE/maison/.local/share"
mkdir -p "$HOME"
# No session bus until the test starts its own (bus_de_session, with every display): nothing the
# test starts reaches the user's bus, nor starts a bus of its own.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$PRIVE/pas-de-bus"

# Process numbers are reused: on a loaded machine (dozens of tests side by side, each with its
# X server, window manager, audio server and tools) they come round again within seconds, and bash
# reaps its background children as soon as they end. A number the test kept may then belong to
# another test's process, or to a later one of its own: `kill` or `kill -0` on it would signal or
# see alive a process that is not the one started. So the test signals and tests a process only
# through `vivant` and `signaler`, which check that the number still names the process it meant:
# `garder PID` (a process the test started) and `reconnaitre PID` (one it learnt of, a child of
# the clock) record its start time (field 22 of /proc/PID/stat) when the number is learnt, and a
# number and start time name one process for good (the parent is no proof: a child whose parent
# ends is given another). A number nobody recorded must at least be a child of the shell that
# asks. Between the check and the signal the number cannot come round (a turn takes seconds); a
# process that has ended and not yet been reaped is a zombie: it holds its number, needs no signal.
declare -A DEBUTS=()

# stat_processus PID: sets STAT_ETAT, STAT_PARENT and STAT_DEBUT from /proc/PID/stat, without
# starting a process (a subshell could itself get that number); false if there is none.
stat_processus() {
    local ligne champs
    [[ $1 =~ ^[0-9]+$ ]] || return 1
    { read -r ligne <"/proc/$1/stat"; } 2>/dev/null || return 1
    read -r -a champs <<<"${ligne##*) }"
    STAT_ETAT=${champs[0]} STAT_PARENT=${champs[1]} STAT_DEBUT=${champs[19]}
}

# reconnaitre PID...: records the start time of each process, as the test learns its number.
reconnaitre() {
    local pid STAT_ETAT STAT_PARENT STAT_DEBUT
    for pid; do
        if stat_processus "$pid"; then
            DEBUTS[$pid]=$STAT_DEBUT
        else
            DEBUTS[$pid]=fini
        fi
    done
}

# garder PID...: the processes the test just started (`... &` then `garder $!`): nettoyer ends
# them, the last kept first.
garder() {
    PIDS+=("$@")
    reconnaitre "$@"
}

# vivant PID: whether the process the test knows under that number is still running.
vivant() {
    local STAT_ETAT STAT_PARENT STAT_DEBUT
    stat_processus "$1" && [ "$STAT_ETAT" != Z ] || return 1
    if [ -n "${DEBUTS[$1]:-}" ]; then
        [ "${DEBUTS[$1]}" = "$STAT_DEBUT" ]
    else
        [ "$STAT_PARENT" = "$BASHPID" ]
    fi
}

# signaler SIGNAL PID: sends the signal to the process the test knows, if it is still running;
# false, sending nothing, otherwise.
signaler() {
    vivant "$2" && kill -s "$1" "$2" 2>/dev/null
}

# enfant PID: the same as vivant (a live process the test started).
enfant() {
    vivant "$1"
}

# termine PID: true once the process the test started has ended.
termine() {
    ! vivant "$1"
}

# Seconds a process is given to end after SIGTERM at clean-up before it gets SIGKILL.
ORVO_DELAI_TERM=${ORVO_DELAI_TERM:-5}

# Where a failed test leaves the logs of its private folder (the clock's output, the window
# manager's...): ORVO_JOURNAUX, set by the test command for each test in the build tree.
[ -z "${ORVO_JOURNAUX:-}" ] || rm -rf "$ORVO_JOURNAUX"

# nettoyer [STATUT]: ends what the test started, the last started first (the clock before its
# window manager, the window manager before its X server), each with SIGTERM, then SIGKILL if it
# is still there after ORVO_DELAI_TERM seconds; then removes the test's folders, first keeping
# their logs in ORVO_JOURNAUX if the test failed (STATUT, by default the status it exits with).
nettoyer() {
    local statut=${1:-$?} i pid limite MICROSECONDES lanceur autolance=0
    # Nothing the test started found no session bus and started one through dbus-launch (see
    # bus_de_session): it would outlive the test.
    for lanceur in $(pgrep -x dbus-launch || true); do
        tr '\0' '\n' <"/proc/$lanceur/environ" 2>/dev/null | grep -qxF "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" ||
            continue
        echo "ECHEC: un bus de session démarré par dbus-launch ($lanceur): $(tr '\0' ' ' <"/proc/$lanceur/cmdline" 2>/dev/null)" >&2
        autolance=1
        statut=1
    done
    for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do
        pid=${PIDS[i]}
        vivant "$pid" || { wait "$pid" 2>/dev/null || true; continue; }
        signaler TERM "$pid" || true
        microsecondes
        limite=$((MICROSECONDES + ORVO_DELAI_TERM * 1000000))
        while vivant "$pid" && microsecondes && [ "$MICROSECONDES" -lt "$limite" ]; do sleep 0.02; done
        if vivant "$pid"; then
            echo "note: le processus $pid ($(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)) ignore SIGTERM: SIGKILL" >&2
            signaler KILL "$pid" || true
        fi
        wait "$pid" 2>/dev/null || true
    done
    if [ "$statut" -ne 0 ] && [ -n "${ORVO_JOURNAUX:-}" ]; then
        mkdir -p "$ORVO_JOURNAUX"
        cp "$PRIVE"/*.log "$ORVO_JOURNAUX/" 2>/dev/null || true
        cp -r "$TRAVAIL" "$ORVO_JOURNAUX/travail" 2>/dev/null || true
    fi
    # A service a window manager's session bus started (dconf's, xfconf's) may still be writing
    # its last file in the test's home as it goes.
    attendre 5 rm -rf "$TRAVAIL" "$PRIVE" || rm -rf "$TRAVAIL" "$PRIVE"
    [ "$autolance" = 0 ] || exit 1
}
trap nettoyer EXIT
# A command that fails outside a condition ends the test (set -e): the test says which, and where,
# instead of ending without a word (once, from the test's own shell, not from each subshell the
# failure goes through).
set -E
trap 'statut_err=$?; [ "$BASHPID" != "$$" ] || echo "note: arrêt sur une commande en échec (statut $statut_err), ${BASH_SOURCE[0]##*/} ligne $LINENO: $BASH_COMMAND" >&2' ERR

echec() { echo "ECHEC: $*" >&2; exit 1; }

# microsecondes: the real time in microseconds since the epoch, read by the shell itself. A
# deadline read through `date` fails at once, as past, whenever that process fails (killed, or
# not started on a machine out of processes): a wait would then end long before its bound.
microsecondes() {
    MICROSECONDES=${EPOCHREALTIME/[.,]/}
}
# secondes: the whole seconds of the same clock, printed.
secondes() {
    echo "${EPOCHREALTIME%[.,]*}"
}

# The bound of a wait for an effect that must come (a window, a save, a repaint): generous, as a
# loaded machine (two test runs side by side, or 2 cores) can take seconds over what takes a few
# hundred milliseconds alone, and a bound costs time only when the test fails anyway. A wait that
# bounds an absence (nothing must happen within it) is a short time of its own, and says so.
ATTENTE=${ORVO_ATTENTE:-20}

# attendre SECONDES COMMANDE...: retries the command every 50 ms until it succeeds. A program (not
# a shell function or builtin, which run in the test's own shell) is ended once the time left has
# gone, so that one that hangs (an X client stuck on its server) ends the wait at its bound, and
# the caller says what it waited for.
attendre() {
    local limite MICROSECONDES borne=() BORNE_ATTEINTE=
    microsecondes
    limite=$((MICROSECONDES + $1 * 1000000))
    shift
    [ "$(type -t "$1")" != file ] || borne=(borner)
    until "${borne[@]}" "$@" >/dev/null 2>&1; do
        [ -z "$BORNE_ATTEINTE" ] || echo "note: arrêté au bout de l'attente: $*" >&2
        microsecondes
        [ "$MICROSECONDES" -lt "$limite" ] || return 1
        sleep 0.05
    done
}

# borner COMMANDE...: for attendre, runs the program until the deadline `limite` (a try that starts
# at the very end gets a second), then ends it with everything it started (SIGKILL 2 s after
# SIGTERM); sets BORNE_ATTEINTE when it had to.
borner() {
    local reste statut=0
    microsecondes
    reste=$((limite - MICROSECONDES))
    [ "$reste" -ge 1000000 ] || reste=1000000
    timeout -k 2 "$(printf '%d.%06d' $((reste / 1000000)) $((reste % 1000000)))" "$@" || statut=$?
    [ "$statut" -ne 124 ] && [ "$statut" -ne 137 ] || BORNE_ATTEINTE=1
    return "$statut"
}

# bus_de_session: the test's own session bus, as a desktop session has one, for everything the
# test starts afterwards; sets BUS to its address. Ended with the test, the last (the services it
# started for the window manager leave with it). Without it, a program that uses D-Bus (the clock,
# through Qt; a window manager) and sees a display has libdbus start a bus through `dbus-launch
# --autolaunch`, which outlives the test: when the X server goes, it sends that bus SIGTERM and,
# 3 s later, SIGKILL to the same process number, by then maybe another test's process (a window
# manager killed in the middle of a test, on a loaded machine).
bus_de_session() {
    [ -z "${BUS:-}" ] || return 0
    dbus-daemon --session --nofork --print-address=3 3>"$PRIVE/bus" >"$PRIVE/bus.log" 2>&1 &
    garder $!
    attendre 10 grep -q . "$PRIVE/bus" || echec "pas de bus de session"
    BUS=$(head -n 1 "$PRIVE/bus")
    export DBUS_SESSION_BUS_ADDRESS="$BUS"
}

# demarrer_gestionnaire [remplacer]: the chosen window manager on $DISPLAY and the session bus
# of demarrer_x, until it manages windows; sets GESTIONNAIRE_PID. With "remplacer" it takes over
# from the one running (openbox, metacity and icewm), which is awaited until it has left.
demarrer_gestionnaire() {
    local remplacer=() precedent=${GESTIONNAIRE_PID:-}
    # ORVO_PRECHARGE_GESTIONNAIRE: a library loaded into the window manager (and the test's
    # own clients this starts), to change what it does (extents_tardifs.cpp).
    [ -z "${ORVO_PRECHARGE_GESTIONNAIRE:-}" ] || local -x LD_PRELOAD="$ORVO_PRECHARGE_GESTIONNAIRE"
    [ "${1:-}" != remplacer ] || remplacer=(--replace)
    case "$GESTIONNAIRE_FENETRES" in
    openbox)
        openbox --sm-disable "${remplacer[@]}" >"$PRIVE/gestionnaire.log" 2>&1 &
        garder $!
        ;;
    openbox-nu)
        # Every window without decorations or border: openbox publishes frame extents of zero.
        sed -e 's|<applications>|&<application class="*"><decor>no</decor></application>|' \
            -e 's|<keepBorder>yes</keepBorder>|<keepBorder>no</keepBorder>|' \
            /etc/xdg/openbox/rc.xml >"$PRIVE/rc.xml"
        openbox --sm-disable --config-file "$PRIVE/rc.xml" >"$PRIVE/gestionnaire.log" 2>&1 &
        garder $!
        ;;
    metacity)
        metacity --sm-disable --no-composite "${remplacer[@]}" \
            >"$PRIVE/gestionnaire.log" 2>&1 &
        garder $!
        ;;
    icewm)
        HOME="$PRIVE" icewm "${remplacer[@]}" >"$PRIVE/gestionnaire.log" 2>&1 &
        garder $!
        ;;
    kwin_x11)
        # KDE Plasma's window manager with its default settings (the test's home is empty) and
        # its Breeze decoration; compositing off, as Xvfb has no GL.
        KWIN_COMPOSE=N kwin_x11 --replace \
            >"$PRIVE/gestionnaire.log" 2>&1 &
        garder $!
        ;;
    mutter)
        # GNOME's window manager, as an X11 window manager.
        mutter --x11 --replace --sm-disable \
            >"$PRIVE/gestionnaire.log" 2>&1 &
        garder $!
        ;;
    xfwm4)
        # Xfce's window manager, with its default settings.
        xfwm4 --replace >"$PRIVE/gestionnaire.log" 2>&1 &
        garder $!
        ;;
    fluxbox)
        fluxbox >"$PRIVE/gestionnaire.log" 2>&1 &
        garder $!
        ;;
    *) echec "gestionnaire de fenêtres inconnu: $GESTIONNAIRE_FENETRES" ;;
    esac
    GESTIONNAIRE_PID=$!
    if [ -n "${remplacer[*]}" ] && [ -n "$precedent" ]; then
        attendre 20 termine "$precedent" || echec "le gestionnaire $precedent ne cède pas la place"
    fi
    attendre_temoin
}

# attendre_temoin: waits until the window manager on $DISPLAY frames a window of the test's own.
attendre_temoin() {
    attendre 30 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' \
        || echec "$GESTIONNAIRE_FENETRES n'a pas démarré sur $DISPLAY: $(cat "$PRIVE/gestionnaire.log")"
    # It publishes itself before it is done starting, and on a loaded machine may take seconds
    # more before it frames a window: the test waits until it has framed one of its own (and
    # goes on after 10 s without, saying so; the test's own waits still hold). A window that asks
    # to be mapped while it is still starting can be left unmapped for good (openbox, about one
    # start in twenty): another one is tried every 3 s.
    local sonde limite=$(($(secondes) + 10))
    while :; do
        xmessage -name orvo-sonde -geometry 50x20+0+0 sonde >"$PRIVE/sonde.log" 2>&1 &
        sonde=$!
        garder "$sonde"
        attendre 3 sh -c 'id=$(xdotool search --onlyvisible --classname "^orvo-sonde$" | head -n 1) &&
            [ -n "$id" ] && ! xwininfo -tree -id "$id" | grep -q "Parent window id: .*(the root window)"' &&
            break
        if [ "$(secondes)" -ge "$limite" ]; then
            echo "note: $GESTIONNAIRE_FENETRES n'a pas encadré la fenêtre témoin en 10 s" \
                "($(vivant "$sonde" && echo vivante || echo terminée): $(cat "$PRIVE/sonde.log"))" >&2
            break
        fi
        signaler TERM "$sonde" || true
        wait "$sonde" 2>/dev/null || true
    done
    signaler TERM "$sonde" || true
    wait "$sonde" 2>/dev/null || true
}

# demarrer_weston: weston's headless compositor, its screen drawn in memory (so that
# weston-screenshooter can shoot it), with Xwayland. Like Xvfb's -displayfd, it takes the first
# free X display and locks it; its log says which.
demarrer_weston() {
    export WAYLAND_DISPLAY=orvo
    weston --backend=headless-backend.so --use-pixman --socket="$WAYLAND_DISPLAY" --xwayland \
        --width=1280 --height=1024 --idle-time=0 --debug >"$PRIVE/gestionnaire.log" 2>&1 &
    garder $!
    attendre 30 grep -q 'xserver listening on display :[0-9]' "$PRIVE/gestionnaire.log" ||
        echec "weston n'a pas démarré: $(cat "$PRIVE/gestionnaire.log")"
    export DISPLAY
    DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$PRIVE/gestionnaire.log" |
        head -n 1)
    # Xwayland starts with its first client, then its window manager publishes itself.
    attendre 30 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
        echec "Xwayland n'a pas démarré sur $DISPLAY: $(cat "$PRIVE/gestionnaire.log")"
}

# demarrer_kwin_wayland: KDE Plasma's Wayland compositor on a virtual screen, with Xwayland, and
# its default settings. It takes the first free X display and locks it; its Xwayland's command
# line says which.
demarrer_kwin_wayland() {
    export WAYLAND_DISPLAY=orvo
    local kwin=kwin_wayland xwayland= numero
    # WORKAROUND: kwin_wayland carries a file capability (cap_sys_resource) that the kernel
    # refuses to grant where the bounding set lacks it (root in a container): exec fails there,
    # and a copy without the capability runs the same program.
    if ! kwin_wayland --version >/dev/null 2>&1; then
        cp "$(command -v kwin_wayland)" "$PRIVE/kwin_wayland"
        kwin="$PRIVE/kwin_wayland"
    fi
    "$kwin" --virtual --xwayland --socket "$WAYLAND_DISPLAY" --width 1280 --height 1024 \
        >"$PRIVE/gestionnaire.log" 2>&1 &
    local compositeur=$!
    garder "$compositeur"
    local limite=$(($(secondes) + 30))
    until xwayland=$(pgrep -P "$compositeur" -x Xwayland) && [ -n "$xwayland" ] &&
        numero=$(tr '\0' '\n' <"/proc/$xwayland/cmdline" | sed -n 's/^:\([0-9]*\)$/\1/p') &&
        [ -n "$numero" ]; do
        [ "$(secondes)" -lt "$limite" ] || echec "kwin_wayland n'a pas lancé Xwayland: $(cat "$PRIVE/gestionnaire.log")"
        sleep 0.05
    done
    export DISPLAY=":$numero"
    attendre_temoin
}

# session_wayland: true when the test runs in a Wayland session, its X windows through Xwayland.
session_wayland() {
    [ "$GESTIONNAIRE_FENETRES" = weston ] || [ "$GESTIONNAIRE_FENETRES" = kwin_wayland ]
}

# demarrer_x [sans-gestionnaire]: a private X server (SERVEUR_X_PID), with the chosen window
# manager unless told.
demarrer_x() {
    bus_de_session
    if [ "$GESTIONNAIRE_FENETRES" = weston ]; then
        demarrer_weston
        return
    fi
    if [ "$GESTIONNAIRE_FENETRES" = kwin_wayland ]; then
        demarrer_kwin_wayland
        return
    fi
    # -displayfd picks a free display, so tests can run side by side. -noreset: an X server
    # resets itself whenever its last client leaves, dropping whatever connects meanwhile, and the
    # test's own short-lived clients (xprop, xdotool) come and go before the window manager or
    # the clock holds a connection.
    # A second server of the same test must not be read from the first one's number: the file
    # is opened by the server's process, maybe after the first look at it.
    rm -f "$PRIVE/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$PRIVE/display" \
        2>/dev/null &
    SERVEUR_X_PID=$!
    garder "$SERVEUR_X_PID"
    attendre 30 grep -q '[0-9]' "$PRIVE/display" || echec "Xvfb n'a pas démarré"
    local numero
    numero=$(tr -dc 0-9 <"$PRIVE/display")
    export DISPLAY=":$numero"
    attendre 10 xprop -root -len 0 _NET_SUPPORTED || echec "Xvfb ne répond pas sur $DISPLAY"
    [ "${1:-}" = sans-gestionnaire ] || demarrer_gestionnaire
}

# lancer_horloge [ENV=VAL...]: starts the clock in the working folder; sets HORLOGE_PID.
lancer_horloge() {
    (cd "$TRAVAIL" && exec env "$@" "$HORLOGE" >"$PRIVE/sortie.log" 2>&1) &
    HORLOGE_PID=$!
    garder "$HORLOGE_PID"
}

# fenetre REGEX: prints the id of the visible window whose title matches, or nothing. xdotool
# ends on an X error when a window goes while it looks through them (a notice closing), and on
# the closed pipe when more than one matches: what it printed is the answer either way.
fenetre() {
    { timeout 10 xdotool search --onlyvisible --name "$1" 2>/dev/null || true; } | head -n 1
}

# attendre_fenetre REGEX [SECONDS]: waits until a visible window's title matches, and prints its id.
attendre_fenetre() {
    attendre "${2:-$ATTENTE}" fenetre_trouvee "$1" || echec "pas de fenêtre « $1 »"
    printf '%s\n' "$FENETRE"
}
fenetre_trouvee() {
    FENETRE=$(fenetre "$1")
    [ -n "$FENETRE" ]
}

# etats_processus: sets ETATS to what each process the test started, and each of their
# children, is doing now ("PID STATE WAIT NAME", separated by ";"): which of them was stopped,
# asleep in the kernel or waiting, when a wait fails.
etats_processus() {
    local pid
    ETATS=
    for pid in "${PIDS[@]}"; do
        vivant "$pid" || continue
        ETATS+="$(ps -o pid=,stat=,wchan:24=,comm= -p "$pid" --ppid "$pid" 2>/dev/null |
            sed 's/^ *//' | tr -s ' ' | paste -sd';');"
    done
}

# attendre_fin PID SECONDES: waits for the process to end; sets STATUT to its exit status.
attendre_fin() {
    local limite MICROSECONDES
    microsecondes
    limite=$((MICROSECONDES + $2 * 1000000))
    while vivant "$1"; do
        microsecondes
        if [ "$MICROSECONDES" -ge "$limite" ]; then
            etats_processus
            echec "le processus $1 ne s'est pas terminé (processus du test: $ETATS)"
        fi
        sleep 0.05
    done
    STATUT=0
    wait "$1" 2>/dev/null || STATUT=$?
}

# cadre ID: the frame around a window, in pixels: "LEFT RIGHT TOP BOTTOM", as the window manager
# publishes it, or else as far as its frame window reaches beyond the client.
cadre() {
    local extents parent fenetre=$1 fx fy fw fh x y w h
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS)
    if grep -q '= ' <<<"$extents"; then
        sed 's/.*= //; s/,//g' <<<"$extents"
        return
    fi
    # The ancestor just below the root is the frame window.
    while parent=$(xwininfo -tree -id "$fenetre" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p') &&
        ! xwininfo -tree -id "$fenetre" | grep -q 'Parent window id: .*(the root window)'; do
        fenetre=$parent
    done
    read -r fx fy fw fh < <(xwininfo -id "$fenetre" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }')
    read -r x y w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }')
    echo "$((x - fx)) $((fx + fw - x - w)) $((y - fy)) $((fy + fh - y - h))"
}

# encadree ID: the window manager has published the frame it put around the window.
encadree() {
    xprop -id "$1" _NET_FRAME_EXTENTS | grep -q '= '
}

# Outer frame origin of a window, in pixels: "X Y" (the client's place less the frame's extents).
origine_cadre() {
    local x y gauche haut
    x=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left Y: *//p')
    read -r gauche _ haut _ < <(cadre "$1")
    echo "$((x - gauche)) $((y - haut))"
}

# taille_exterieure ID: the window's outer size in pixels, frame included: "WxH".
taille_exterieure() {
    local l r t b w h
    read -r l r t b < <(cadre "$1")
    read -r w h < <(xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
    echo "$((l + w + r))x$((t + h + b))"
}

# reduit_ou_agrandit ACTIONS: true when a window's allowed actions (as xprop prints them) offer
# minimise or maximise, which no window of the clock offers.
# WORKAROUND: KWin reads neither from the Motif hints: it offers maximise on every window it lets
# resize and minimise on every window. They are not counted there; the clock undoes what they do
# (agrandie_par_le_gestionnaire.sh).
reduit_ou_agrandit() {
    case "$GESTIONNAIRE_FENETRES" in kwin_x11 | kwin_wayland) return 1 ;; esac
    grep -q -E 'MINIMIZE|MAXIMIZE' <<<"$1"
}

# champ N: field N of the record in the working folder's config.cfg, without the line end.
champ() {
    cut -d, -f"$1" <"$TRAVAIL/config.cfg" | tr -d '\r'
}

# attendre_fin_normale PID: waits for the process to end and fails unless its status is 0.
attendre_fin_normale() {
    attendre_fin "$1" "$ATTENTE"
    [ "$STATUT" -eq 0 ] || echec "statut de sortie $STATUT"
}

# cliquer ID X Y: a left click at pixel X, Y of the window's client area.
cliquer() {
    if [ "$GESTIONNAIRE_FENETRES" = weston ]; then
        "$ORVO_GESTES_X11" clic "$1" "$2" "$3"
        return
    fi
    local x y
    read -r x y < <(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left [XY]: *//p' | paste -sd' ')
    xdotool mousemove $((x + $2)) $((y + $3)) click 1
}

# pixels_de ID: sets PIXELS to a digest of the window's pixels. xwd reads the window's size, then
# its pixels: a window resized in between (a window manager following the clock's refit during a
# drag) fails the read with BadMatch, the rectangle being no longer inside the window, and the
# pixels are read again; false after 10 failed reads (a window gone or not viewable).
pixels_de() {
    local essai
    for essai in 1 2 3 4 5 6 7 8 9 10; do
        PIXELS=$(timeout 10 xwd -silent -id "$1" 2>/dev/null | md5sum) && return 0
    done
    return 1
}

# pixels_changes ID DIGEST: the window's pixels were read, and they are no longer those of DIGEST.
pixels_changes() {
    pixels_de "$1" && [ "$PIXELS" != "$2" ]
}

# attendre_changements ID N SECONDES: waits until the window's pixels have changed N times, each
# change within SECONDES of the one before (a clock showing seconds: N ticks, the first change
# perhaps a repaint still due). False otherwise, with CHANGEMENT the change that did not come.
attendre_changements() {
    local avant
    pixels_de "$1" || echec "pas d'image de la fenêtre $1"
    for ((CHANGEMENT = 1; CHANGEMENT <= $2; CHANGEMENT++)); do
        avant=$PIXELS
        attendre "$3" pixels_changes "$1" "$avant" || return 1
    done
}

# etat_contient ID ATOME: true when the window's _NET_WM_STATE holds the atom.
etat_contient() {
    timeout 10 xprop -id "$1" _NET_WM_STATE | grep -q "$2"
}

# attendre_etat ID ATOME MESSAGE: waits until the window's _NET_WM_STATE lists the state, or fails
# with MESSAGE and the states it lists. A program asks for some states once its window is mapped
# (skip-taskbar, above), and the window manager sets them when it gets to the request: on a
# loaded machine, a while after the window shows.
attendre_etat() {
    attendre "$ATTENTE" etat_contient "$1" "$2" || echec "$3: $(xprop -id "$1" _NET_WM_STATE)"
}

# lu_par_l_horloge ID: waits until the window's program has handled every X event sent to it so
# far (a move the window manager made, a click): it answers the window manager's ping in its
# event order. For a step that reaches the program by another way (a signal, the session
# manager) and must find those events handled.
lu_par_l_horloge() {
    "$ORVO_GESTES_X11" ping "$1" || echec "la fenêtre $1 ne répond pas au ping du gestionnaire de fenêtres"
}

# deplacer ID X Y: asks the window manager, once, to move the window there (xdotool windowmove:
# the client area or the frame, as the window manager reads it) and waits until the window has
# moved and its program has handled the move.
deplacer() {
    local avant
    avant=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left [XY]: *//p' | paste -sd' ')
    xdotool windowmove "$1" "$2" "$3"
    attendre "$ATTENTE" sh -c "[ \"\$(xwininfo -id $1 | sed -n 's/.*Absolute upper-left [XY]: *//p' | paste -sd' ')\" != '$avant' ]" ||
        echec "la fenêtre $1 n'a pas quitté $avant pour $2,$3"
    lu_par_l_horloge "$1"
}

# demander_fermeture ID: asks the window to close, as its frame's close box does.
demander_fermeture() {
    if [ "$GESTIONNAIRE_FENETRES" = weston ]; then
        "$ORVO_GESTES_X11" fermer "$1" # weston's X window manager takes no EWMH request for it
        return
    fi
    wmctrl -i -c "$1"
}

# geste_jusqua SECONDES CONDITION GESTE...: makes the gesture (a command) once, then waits
# SECONDES at most for the shell condition that shows its effect; false, saying which gesture,
# if it never shows. The gesture is never made again: every tool that sends the tests' X events
# leaves only once the X server has taken them (xdotool and wmctrl through Xlib's XCloseDisplay,
# which waits for the server; gestes-x11 with a round trip of its own), so an effect that does
# not show is a fault to see, not a lost event to make up for.
geste_jusqua() {
    local secondes=$1 condition=$2
    shift 2
    "$@" || { echo "geste en échec: $*" >&2; return 1; }
    attendre "$secondes" sh -c "$condition" && return
    echo "geste sans effet en $secondes s: $* (attendu: $condition)" >&2
    return 1
}

# fermer ID: closes the clock's window through the window manager; the clock must end, status 0.
fermer() {
    demander_fermeture "$1"
    attendre_fin_normale "$HORLOGE_PID"
}

# verifier_record X Y [TAILLE]: config.cfg holds exactly one record, ended by CR LF, with the
# window frame's origin X, Y (pixels) as its left and top edges in twips (15 a pixel at 96 dpi),
# and the font size TAILLE when given. An empty X stands for a left edge never recorded (empty).
verifier_record() {
    local record gauche=
    record=$(cat "$TRAVAIL/config.cfg")
    [ "$(wc -l <"$TRAVAIL/config.cfg")" -eq 1 ] || echec "pas un seul record: $record"
    printf '%s' "$record" | grep -q $'\r$' || echec "le record ne finit pas par CR LF: $record"
    [ -z "$1" ] || gauche=$(($1 * 15))
    [ "$(champ 3)" = "$gauche" ] || echec "bord gauche $(champ 3) au lieu de $gauche"
    [ "$(champ 4)" = "$(($2 * 15))" ] || echec "bord haut $(champ 4) au lieu de $(($2 * 15))"
    [ -z "${3:-}" ] || [ "$(champ 2)" = "$3" ] || echec "taille de police $(champ 2) au lieu de $3"
}

# demarrer_pulse: a PulseAudio server of the test's own with one null sink, "test"; its clients
# (the clock included) find it through the exported XDG_RUNTIME_DIR. Nothing suspends the sink
# when idle, so the start of each sound is kept.
demarrer_pulse() {
    export XDG_RUNTIME_DIR="$PRIVE/run"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    HOME="$PRIVE" pulseaudio -n --daemonize=no --exit-idle-time=-1 -L module-native-protocol-unix \
        -L "module-null-sink sink_name=test" >"$PRIVE/pulseaudio.log" 2>&1 &
    garder $!
    attendre 10 pactl info || echec "PulseAudio n'a pas démarré"
}

# serveur_audio_muet: an audio server that accepts connections and never answers them, exported
# as PULSE_SERVER for the clock started next.
serveur_audio_muet() {
    python3 -c 'import socket,sys,time
s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); s.listen(64); time.sleep(600)' \
        "$PRIVE/muet" &
    garder $!
    attendre 10 test -S "$PRIVE/muet" || echec "pas de serveur muet"
    export PULSE_SERVER="unix:$PRIVE/muet"
}

# enregistrer FICHIER: records what the null sink plays, unsigned 8-bit mono at 11025 Hz, with a
# low latency; sets ENREGISTREUR_PID.
enregistrer() {
    parec --latency-msec=20 -d test.monitor --raw --format=u8 --rate=11025 --channels=1 >"$1" &
    ENREGISTREUR_PID=$!
    garder "$ENREGISTREUR_PID"
}

# dater_flux FICHIER: writes the real time of every new stream on the audio server, one per line,
# to FICHIER, for as long as the test runs.
dater_flux() {
    mkfifo "$PRIVE/pa.fifo"
    stdbuf -oL pactl subscribe >"$PRIVE/pa.fifo" 2>/dev/null &
    garder $!
    while read -r ligne; do
        [[ $ligne == *"'new' on sink-input"* ]] && echo "$EPOCHREALTIME"
    done <"$PRIVE/pa.fifo" >"$1" &
    garder $!
}

# salves FICHIER: one line per burst of sound in a recording made by enregistrer, "START LENGTH"
# in seconds from the start of the recording; a burst ends after 0.1 s of silence.
salves() {
    od -An -v -tu1 -w1 "$1" | awk '
        { e = $1 - 128; if (e < 0) e = -e }
        e > 16 { if (!dans) { debut = NR; dans = 1 } fin = NR; next }
        dans && NR - fin > 1102 { printf "%.3f %.3f\n", (debut - 1) / 11025, (fin - debut + 1) / 11025; dans = 0 }
        END { if (dans) printf "%.3f %.3f\n", (debut - 1) / 11025, (fin - debut + 1) / 11025 }'
}

# fausser_heure HH:MM:SS SECONDES: sets HEURE_FAUSSE, the environment under which the clock's
# wall clock reads HH:MM:SS exactly SECONDES seconds after the next whole second (its monotonic
# clock, which drives its timers, stays true), and FRONTIERE, that instant on the real clock in
# seconds since the epoch. The offset is whole seconds, so both clocks cross seconds together.
# File dates stay true (NO_FAKE_STAT): shifted by the offset, they make fontconfig take the
# machine's font caches for stale and write all of them again, under a lock that every program
# starting meanwhile waits on, at each start of a clock on another faked date.
fausser_heure() {
    local bibliotheque cible
    bibliotheque=$(dpkg -L libfaketime | grep '/libfaketime\.so\.1$' | head -n 1)
    [ -n "$bibliotheque" ] || echec "libfaketime introuvable"
    cible=$(date -d "2026-12-22 $1" +%s)
    FRONTIERE=$(($(date +%s) + 1 + $2))
    HEURE_FAUSSE=(LD_PRELOAD="$bibliotheque" FAKETIME="$(printf '%+d' $((cible - FRONTIERE)))"
        FAKETIME_DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1)
}

# fausser_heure_mobile HH:MM:SS SECONDES: as fausser_heure, with the faked time read from a file
# that avancer_heure changes while the clock runs, and the clock's monotonic and boot-time clocks
# faked along with its wall clock: moved forward together, they show the clock what a process
# frozen for that long sees when it resumes.
fausser_heure_mobile() {
    fausser_heure "$1" "$2"
    DECALAGE=${HEURE_FAUSSE[1]#FAKETIME=}
    printf '%s\n' "$DECALAGE" >"$PRIVE/decalage"
    HEURE_FAUSSE=("${HEURE_FAUSSE[0]}" FAKETIME_TIMESTAMP_FILE="$PRIVE/decalage" FAKETIME_NO_CACHE=1
        NO_FAKE_STAT=1)
}

# avancer_heure SECONDES: moves the clocks faked by fausser_heure_mobile forward, at once.
avancer_heure() {
    DECALAGE=$(printf '%+d' $((DECALAGE + $1)))
    printf '%s\n' "$DECALAGE" >"$PRIVE/decalage.nouveau"
    mv "$PRIVE/decalage.nouveau" "$PRIVE/decalage"
}

# jusqua NANOSECONDES: sleeps until the real clock reaches that instant (since the epoch).
jusqua() {
    local reste=$(($1 - $(date +%s%N)))
    [ "$reste" -le 0 ] || sleep "$(printf '%d.%09d' $((reste / 1000000000)) $((reste % 1000000000)))"
}

# pixels_non_rouges ID X Y W H: how many pixels of that rectangle of the window's client area
# (pixels) are not the notice's pure red, that is, carry something drawn on it.
pixels_non_rouges() {
    import -silent -window "$1" -depth 8 -crop "$4x$5+$2+$3" +repage txt:- \
        | grep -v '^#' | grep -vc '#FF0000'
}

# demarrer_atspi: an accessibility bus on the test's session bus, as a desktop session has, and
# Qt's accessibility on for the programs started afterwards; python3-pyatspi then reads them
# (tests/e2e/lecteur_atspi.py).
demarrer_atspi() {
    bus_de_session
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$PRIVE/atspi.log" 2>&1 &
    garder $!
    attendre 10 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress || echec "pas de bus d'accessibilité: $(cat "$PRIVE/atspi.log")"
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
