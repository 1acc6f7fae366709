#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A long run of the real clock with its alarm armed for 07:30, under libfaketime's speed-up: its
# wall clock and its timers run SPEED times faster than real time, so HOURS of faked time pass in
# HOURS * 3600 / SPEED real seconds. Under Xvfb, openbox and a private PulseAudio on a null sink;
# the notice is left open, so the alarm rings again every day. Prints, every faked hour, the
# resident memory, the X windows of the display and the clock's wake-ups (context switches of all
# its threads) per faked second; then, per faked day, the minutes in which the sound reached the
# audio server.
# Usage: bench/endurance.sh [EXECUTABLE [HOURS [SPEED]]]
racine="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
set -- "${1:-$racine/build/horloge-orvo}" "${2:-72}" "${3:-60}"
heures="$2"
vitesse="$3"
source "$racine/tests/e2e/lib.sh" "$1"
demarrer_x
demarrer_pulse

bibliotheque=$(dpkg -L libfaketime | grep '/libfaketime\.so\.1$' | head -n 1)
[ -n "$bibliotheque" ] || echec "libfaketime introuvable"
depart_faux=$(date -d '2026-12-22 06:00:00' +%s)

# Every new stream on the audio server, at its real time.
dater_flux "$PRIVE/flux.t"
sleep 1

printf '0,48,,0,0,"07","30",1,0,0\r\n' >"$TRAVAIL/config.cfg"
depart_reel=$EPOCHREALTIME
lancer_horloge LD_PRELOAD="$bibliotheque" FAKETIME="@2026-12-22 06:00:00 x$vitesse" NO_FAKE_STAT=1
attendre_fenetre '^Alarme 07:30$' >/dev/null

# faux REEL: the faked time, in seconds since the epoch, at a real time.
faux() {
    awk -v r="$1" -v d="$depart_reel" -v f="$depart_faux" -v v="$vitesse" \
        'BEGIN { printf "%.0f", f + (r - d) * v }'
}
commutations() {
    awk '/^(non)?voluntary_ctxt_switches/ { s += $2 } END { print s }' \
        /proc/"$HORLOGE_PID"/task/*/status
}

echo "heure faussée        RSS (ko)  fenêtres X  réveils/s faussée"
: >"$PRIVE/heures"
precedent=$(commutations)
for ((h = 1; h <= heures; h++)); do
    jusqua "$(awk -v d="$depart_reel" -v h="$h" -v v="$vitesse" \
        'BEGIN { printf "%.0f", (d + h * 3600 / v) * 1e9 }')"
    vivant "$HORLOGE_PID" || echec "l'horloge s'est arrêtée"
    rss=$(awk '/^VmRSS/ { print $2 }' /proc/"$HORLOGE_PID"/status)
    fenetres=$(xwininfo -root -tree | grep -c '^ *0x')
    maintenant=$(commutations)
    printf '%s  %8d  %10d  %17.2f\n' "$(date -d "@$(faux "$EPOCHREALTIME")" '+%F %H:%M')" \
        "$rss" "$fenetres" "$(awk -v n=$((maintenant - precedent)) 'BEGIN { print n / 3600 }')" \
        | tee -a "$PRIVE/heures"
    precedent=$maintenant
done

# The sounds of one ring come a faked second apart; a ring is a run of them with no gap of a
# faked minute or more. Each line: the faked time of its first sound (as far as the real times of
# the stream events tell, to a few faked seconds) and how many sounds it had.
echo "sonneries : premier son (heure faussée), nombre de sons"
while read -r t; do faux "$t"; echo; done <"$PRIVE/flux.t" \
    | awk 'function fin() { if (n) printf "%s %s\n", debut, n }
        { if (n && $1 - dernier >= 60) { fin(); n = 0 }
          if (!n) debut = $1; n++; dernier = $1 }
        END { fin() }' \
    | while read -r debut n; do
        echo "$(date -d "@$debut" '+%F %T') : $n sons"
    done | tee "$PRIVE/sonneries"

# The hour that ends at 08:00 holds the alarm minute; the first hour holds the start-up.
echo "résumé :"
awk 'NR > 1 && $2 != "08:00" { r = $5; n++; s += r; if (!min || r < min) min = r; if (r > max) max = r }
    END { printf "  réveils/s faussée hors de l'\''heure de l'\''alarme : moyenne %.2f, de %.2f à %.2f (%d heures)\n", s / n, min, max, n }' \
    "$PRIVE/heures"
awk '{ r[NR] = $3; f[$4]++ }
    END { printf "  RSS : %d ko après 1 h, %d ko après 24 h, %d ko à la fin ; fenêtres X :", r[1], r[24], r[NR]
          for (k in f) printf " %s (%d h)", k, f[k]; print "" }' "$PRIVE/heures"
# A ring is on time when its first sound is seen within the minute's first ten faked seconds. At
# high speeds a faked second lasts a few real milliseconds: a tick the machine delays by that much
# falls in the next second, so a ring may count a sound or two fewer than the minute's sixty.
for ((j = 0; j * 24 < heures; j++)); do
    jour=$(date -d "@$((depart_faux + j * 86400))" +%F)
    n=$(grep -c "^$jour " "$PRIVE/sonneries" || true)
    a_l_heure=$(grep -c "^$jour 07:30:0[0-9] : " "$PRIVE/sonneries" || true)
    sons=$(grep "^$jour " "$PRIVE/sonneries" | sed 's/.* : //; s/ sons//' | paste -sd, - || true)
    echo "  $jour : $n sonnerie(s), dont $a_l_heure à 07:30 ; sons : ${sons:-aucun}"
done
fermer "$(fenetre '^Alarme 07:30$')"
