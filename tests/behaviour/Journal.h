// SPDX-License-Identifier: MIT
#pragma once

#include "Fixture.h"

#include "app/Formulaires.h"
#include "clock/FormHorloge.h"
#include "settings/FichierConfig.h"

#include <QList>

/// Every save of the settings file, with the clock's title and the file's content at
/// that moment.
class Journal
{
public:
    struct Sauvegarde
    {
        QString titre;
        QByteArray record;
    };

    explicit Journal(Formulaires &formulaires)
    {
        FichierConfig::observerSauvegardes([this, &formulaires] {
            sauvegardes.append({formulaires.horloge().windowTitle(), Bac::lireConfig()});
        });
    }
    ~Journal() { FichierConfig::observerSauvegardes({}); }

    QStringList titres() const
    {
        QStringList t;
        for (const Sauvegarde &s : sauvegardes)
            t << s.titre;
        return t;
    }
    qsizetype nombre() const { return sauvegardes.size(); }
    void vider() { sauvegardes.clear(); }

    QList<Sauvegarde> sauvegardes;
};
