// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

/// Runs arret() on the event loop when the process gets SIGTERM, SIGINT or SIGHUP, or when the
/// desktop session ends, so these end the program like closing its main window.
void installerArretPropre(std::function<void()> arret);
