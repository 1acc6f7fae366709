// SPDX-License-Identifier: MIT
// The no-op backend, built where X11 is missing: no display server keeps pictures for the
// program, and the face paints as usual.
#include "platform/CasesSurServeur.h"

#include <QWidget>

struct CasesSurServeur::Prive
{
};

CasesSurServeur::CasesSurServeur(QWidget *widget) : QObject(widget) {}
CasesSurServeur::~CasesSurServeur() = default;
bool CasesSurServeur::disponible() const
{
    return false;
}
bool CasesSurServeur::contient(quint64) const
{
    return false;
}
int CasesSurServeur::nombre() const
{
    return 0;
}
bool CasesSurServeur::deposer(quint64, const QImage &)
{
    return false;
}
bool CasesSurServeur::copier(quint64, QPoint, qreal)
{
    return false;
}
void CasesSurServeur::envoyer() {}
void CasesSurServeur::vider() {}
