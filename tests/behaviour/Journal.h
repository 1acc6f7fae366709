// SPDX-License-Identifier: MIT
#pragma once

#include "Fixture.h"

#include "app/Formulaires.h"
#include "clock/FormHorloge.h"
#include "panel/FormOption.h"

#include <QList>

/// Every save made through the panel's Sauve, with the clock's title and the file's content at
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
        FormOption::observerSauvegardes([this, &formulaires] {
            sauvegardes.append({formulaires.horloge().windowTitle(), Bac::lireConfig()});
        });
    }
    ~Journal() { FormOption::observerSauvegardes({}); }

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
