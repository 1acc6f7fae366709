// SPDX-License-Identifier: MIT
#pragma once

#include <QTabWidget>

#include <vector>

/// A tab control whose tabs share one row across its whole width. Each tab's controls sit on a
/// surface placed in the tab control's own coordinates, so a control's position is the same
/// whatever the height of the row of tabs.
class Onglets : public QTabWidget
{
    Q_OBJECT
public:
    explicit Onglets(QWidget *parent = nullptr);

    /// Adds a tab and returns the surface on which its controls are placed.
    QWidget *ajouterOnglet(const QString &titre);

signals:
    /// The pointer moved over the tab control itself: its tabs or the bare area of a tab, not
    /// one of the controls placed on it.
    void MouseMove();

protected:
    bool event(QEvent *evenement) override;
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    void suivre(QWidget *nu);
    void aligner();

    std::vector<QWidget *> surfaces_;
};
