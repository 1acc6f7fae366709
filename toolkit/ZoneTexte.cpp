// SPDX-License-Identifier: MIT
#include "toolkit/ZoneTexte.h"

#include "toolkit/Defilement.h"

#include <QKeyEvent>
#include <QValidator>

#include <utility>

namespace {
/// Accepts the texts a predicate admits and refuses every other one.
class Admission : public QValidator
{
public:
    Admission(std::function<bool(const QString &)> admise, QObject *parent)
        : QValidator(parent), admise_(std::move(admise))
    {
    }

    State validate(QString &texte, int &) const override
    {
        return admise_(texte) ? Acceptable : Invalid;
    }

private:
    std::function<bool(const QString &)> admise_;
};
} // namespace

ZoneTexte::ZoneTexte(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &ZoneTexte::Change);
}

void ZoneTexte::setText(const QString &texte)
{
    // WORKAROUND: a line edit that was given a text its validator refuses stops refusing the
    // keystrokes that follow, until its text is valid again. Assigned without the validator, the
    // text counts as valid, so the next keystroke is judged on its own.
    const QValidator *admission = validator();
    setValidator(nullptr);
    // The box keeps at most maxLength() characters, as it would of a typed text.
    if (texte.left(maxLength()) == text())
        emit Change();
    else
        QLineEdit::setText(texte);
    setValidator(admission);
}

void ZoneTexte::admettre(std::function<bool(const QString &)> admise)
{
    setValidator(new Admission(std::move(admise), this));
}

void ZoneTexte::keyPressEvent(QKeyEvent *evenement)
{
    if (spin_ && (evenement->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        spin_->pasAuClavier(evenement->key())) {
        // As in a spin box, the stepped text is selected: what is typed next replaces it.
        selectAll();
        return;
    }
    QLineEdit::keyPressEvent(evenement);
}
