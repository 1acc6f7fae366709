// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/ZoneTexte.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

/// A text box (ZoneTexte) made only when it is first needed: a window's load sequence fills it
/// while the window is hidden, and a line edit costs more to make than the rest of such a window
/// (its first one lays out a text in the application's font, loading that font).
///
/// Until the box is made, this holds what the box would hold and behaves as it would: Text,
/// setText and the maximum length keep the same text, and Change runs exactly when the box's would
/// (on every assignment, the unchanged text included). The box is made by zone(): by the window
/// when it first shows, or by any code that reaches for the widget itself through `->` or a
/// conversion to a pointer. Made, it is given the text and the maximum length, then prepared by
/// the function given (placed, named, ...), and this forwards to it from then on.
class ZoneTexteDifferee : public QObject
{
    Q_OBJECT
public:
    ZoneTexteDifferee() = default;

    /// Where the box will be made, and what is done to it once made.
    void preparer(QWidget *parent, std::function<void(ZoneTexte *)> preparation);

    QString Text() const;
    /// As ZoneTexte::setText: the text as it is, cut to the maximum length; Change runs.
    void setText(const QString &texte);
    /// As QLineEdit::setMaxLength: a longer text is cut, and Change runs for that.
    void setMaxLength(int longueur);

    /// The box, made now if it was not yet.
    ZoneTexte *zone();
    bool faite() const { return !zone_.isNull(); }

    ZoneTexte *operator->() { return zone(); }
    operator ZoneTexte *() { return zone(); }

signals:
    void Change();

private:
    QWidget *parent_ = nullptr;
    std::function<void(ZoneTexte *)> preparation_;
    QPointer<ZoneTexte> zone_;
    QString texte_;
    int longueurMax_ = 32767; // QLineEdit's own
};
