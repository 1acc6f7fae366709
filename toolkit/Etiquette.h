// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/Cliquable.h"

#include <QLabel>

/// A label or picture with Click and MouseMove. A click is a press and a release of the left
/// button on the control.
class Etiquette : public Cliquable<QLabel>
{
    Q_OBJECT
public:
    explicit Etiquette(QWidget *parent = nullptr);

signals:
    void Click();
    void MouseMove();

protected:
    void clique() override { emit Click(); }
    void survole() override { emit MouseMove(); }
};
