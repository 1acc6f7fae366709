// SPDX-License-Identifier: MIT
#pragma once

/// Made before the application object: the X display the toolkit opens then sends the windows'
/// pixels to the server through its socket instead of through shared memory. The clock's windows
/// are small and the face is repainted every second; each reuse of a shared-memory image first
/// waits for a reply from the server, which wakes the toolkit's X event thread and then the main
/// thread once more at every repaint. A user's own QT_XCB_NO_MITSHM, set either way, is kept.
class PixelsParLeSocket
{
public:
    PixelsParLeSocket();
    ~PixelsParLeSocket();
    PixelsParLeSocket(const PixelsParLeSocket &) = delete;
    PixelsParLeSocket &operator=(const PixelsParLeSocket &) = delete;

    /// Once the application object exists: the environment is the user's again, so the programs
    /// the clock starts (a browser, a mail program) draw as they would anyway.
    void rendreEnvironnement();

private:
    bool pose_ = false;
};
