#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Ends the clock by SIGTERM after its sound N times (default 200), with the audio server alive,
# just killed, or killed and restarted in turn, and counts the exit statuses: every one must be 0.
# Usage: bench/sorties_apres_alarme.sh [EXECUTABLE [N]]   (the test suite runs a short version)
set -euo pipefail
racine="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
executable="$(realpath "${1:-$racine/build/horloge-orvo}")"
exec bash "$racine/tests/e2e/sorties_apres_alarme.sh" "$executable" "${2:-200}"
