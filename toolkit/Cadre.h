// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/Cliquable.h"

#include <QFrame>

/// A frame with Click and MouseMove, for areas that act as one link.
class Cadre : public Cliquable<QFrame>
{
    Q_OBJECT
public:
    explicit Cadre(QWidget *parent = nullptr);

signals:
    void Click();
    void MouseMove();

protected:
    void clique() override { emit Click(); }
    void survole() override { emit MouseMove(); }
};
