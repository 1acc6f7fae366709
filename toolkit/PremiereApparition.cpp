// SPDX-License-Identifier: MIT
#include "toolkit/PremiereApparition.h"

#include <QEvent>
#include <QWidget>

namespace {
class Construction : public QObject
{
public:
    Construction(QWidget *widget, std::function<void()> construire)
        : QObject(widget), widget_(widget), construire_(std::move(construire))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        if (objet != widget_ || evenement->type() != QEvent::Show)
            return false;
        widget_->removeEventFilter(this);
        construire_();
        // The widget's children were shown before it was; those made just now are shown as
        // they would have been then (parents before their children), unless hidden on purpose.
        for (QWidget *enfant : widget_->findChildren<QWidget *>())
            if (!enfant->isWindow() && !enfant->isVisible() &&
                !enfant->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
                enfant->parentWidget()->isVisible())
                enfant->show();
        deleteLater();
        return false;
    }

private:
    QWidget *widget_;
    std::function<void()> construire_;
};
} // namespace

void construireALaPremiereApparition(QWidget *widget, std::function<void()> construire)
{
    new Construction(widget, std::move(construire));
}
