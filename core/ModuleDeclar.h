// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

/// The ten stored settings, in the order the settings file keeps them.
struct ConfigHorloge
{
    qint16 CouleurChoisie = 0; ///< colour scheme, 0 to 3
    qint16 TaillePolice = 0;   ///< face font size, whole points
    std::optional<float>
        PositionGauche;         ///< left edge of the clock window, twips; unset counts as 0
    qint16 PositionHaut = 0;    ///< top edge of the clock window, twips
    quint8 AfficheSecondes = 0; ///< 1: the face shows seconds
    QString HeureAlarme1;       ///< alarm hour text, normally two digits
    QString MinuteAlarme1;      ///< alarm minute text, normally two digits
    quint8 AlarmeActive1 = 0;   ///< 1: the alarm is armed
    quint8 ClignotePoints = 0;  ///< 1: the separator blinks
    quint8 DessusActif = 0;     ///< 1: the clock stays above other windows

    bool operator==(const ConfigHorloge &) const = default;
};

/// The program-wide state shared by every window: the settings record and the working fields.
/// Flags count as on only when they hold exactly 1.
struct ModuleDeclar
{
    ConfigHorloge Config;

    QString MomentAlarme1;                  ///< alarm time "hh:mm", derived by the alarm editor
    std::optional<float> LargeurPrecedente; ///< clock width at the last size event, twips
    qint16 HauteurPrecedente = 0;           ///< clock height at the last size event, twips
    bool AjusterFenetre = false;            ///< refit pending and size tracking armed
};
