// SPDX-License-Identifier: MIT
#pragma once

#include <QCheckBox>

/// A control of the form toolkit. Assigning a value from code runs the control's action exactly
/// as a user's change does, nested inside the assignment, and only when the value changes.
///
/// A check box whose Value is 0 or 1. Click runs whenever the value changes, by the user or by
/// code; never a partial state.
class CaseACocher : public QCheckBox
{
    Q_OBJECT
public:
    explicit CaseACocher(const QString &texte = QString(), QWidget *parent = nullptr);

    int Value() const { return isChecked() ? 1 : 0; }
    /// 1 ticks the box; any other value clears it.
    void setValue(int valeur);

signals:
    void Click();
};
