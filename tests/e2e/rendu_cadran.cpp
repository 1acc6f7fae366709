// SPDX-License-Identifier: MIT
// The clock's face as the offscreen platform draws it, for the end-to-end tests that compare
// what an X server shows with it: the program started in the current folder (which must be
// empty) with its face at a size, seconds shown, at a time of day, ticked once.
// Usage: QT_QPA_PLATFORM=offscreen rendu-cadran POINTS HH:MM:SS SORTIE.png
#include "app/Formulaires.h"
#include "clock/Cadran.h"
#include "clock/FormHorloge.h"
#include "core/ModuleDeclar.h"
#include "platform/HeureDuJour.h"
#include "toolkit/Minuterie.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QTime>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QTime heure = argc == 4 ? QTime::fromString(QString::fromLatin1(argv[2])) : QTime();
    if (!heure.isValid()) {
        std::fprintf(stderr, "usage: %s POINTS HH:MM:SS SORTIE.png\n", argv[0]);
        return 2;
    }
    QFile config(QStringLiteral("config.cfg"));
    if (!config.open(QIODevice::WriteOnly) ||
        config.write("0," + QByteArray(argv[1]) + ",,0,1,\"00\",\"00\",0,0,0\r\n") < 0)
        return 1;
    config.close();
    HeureDuJour::fixer(QDateTime(QDate(2026, 12, 22), heure));
    HeureDuJour::fixerDemarrage(0);
    Minuterie::retenir(true);

    ModuleDeclar etat;
    Formulaires formulaires(etat);
    formulaires.demarrer();
    formulaires.horloge().Timer1->declencher();
    const QImage image =
        formulaires.horloge().Label1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return image.save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
}
