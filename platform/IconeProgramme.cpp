// SPDX-License-Identifier: MIT
#include "platform/IconeProgramme.h"

QIcon iconeProgramme()
{
    QIcon propre(QStringLiteral(":/horloge.png"));
    for (const int cote : {16, 22, 48, 64, 128, 256})
        propre.addFile(QStringLiteral(":/icones/horloge-orvo-%1.png").arg(cote), QSize(cote, cote));
    return QIcon::fromTheme(QStringLiteral("org.example.HorlogeOrvo"), propre);
}
