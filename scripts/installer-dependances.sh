#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that are missing. Usage: installer-dependances.sh run|test
set -euo pipefail

construction=(build-essential cmake pkg-config qt6-base-dev qt6-base-dev-tools libpulse-dev
    qt6-qpa-plugins libgl-dev libxcb1-dev libx11-dev fonts-liberation xdg-utils qt6-translations-l10n)
essais=(xvfb openbox x11-utils xdotool wmctrl imagemagick pulseaudio pulseaudio-utils
    faketime libfaketime sox locales-all x11-apps binutils gdb libsm-dev at-spi2-core python3-pyatspi
    desktop-file-utils appstream librsvg2-bin man-db metacity icewm dbus
    weston xwayland qt6-wayland kwin-x11 kwin-style-breeze kwin-wayland mutter xfwm4 fluxbox procps
    python3 clang-14 clang-format-14 libfuzzer-14-dev libclang-rt-14-dev)

paquets=("${construction[@]}")
[ "${1:-run}" = test ] && paquets+=("${essais[@]}")

manquants=()
for p in "${paquets[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || manquants+=("$p")
done
[ ${#manquants[@]} -eq 0 ] && exit 0

echo "Paquets manquants : ${manquants[*]}"
if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${manquants[@]}"
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    sudo DEBIAN_FRONTEND=noninteractive apt-get update -qq
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${manquants[@]}"
else
    echo "Lancez en root : apt-get install -y ${manquants[*]}" >&2
    exit 1
fi
