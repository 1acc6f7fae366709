// SPDX-License-Identifier: MIT
#include "platform/x11/PixelsParLeSocket.h"

#include <QByteArray>

namespace {
// WORKAROUND: the toolkit's X platform has no other switch for its shared-memory images than
// this variable, read once, when it opens the display.
const char *const SansMemoirePartagee = "QT_XCB_NO_MITSHM";
} // namespace

PixelsParLeSocket::PixelsParLeSocket() : pose_(!qEnvironmentVariableIsSet(SansMemoirePartagee))
{
    if (pose_)
        qputenv(SansMemoirePartagee, QByteArrayLiteral("1"));
}

PixelsParLeSocket::~PixelsParLeSocket()
{
    rendreEnvironnement();
}

void PixelsParLeSocket::rendreEnvironnement()
{
    if (pose_)
        qunsetenv(SansMemoirePartagee);
    pose_ = false;
}
