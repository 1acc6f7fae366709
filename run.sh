#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds and starts the clock in the current directory.
set -euo pipefail
racine="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$racine/scripts/installer-dependances.sh" run
cmake -S "$racine" -B "$racine/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$racine/build" -j"$(nproc)"
exec "$racine/build/horloge-orvo"
