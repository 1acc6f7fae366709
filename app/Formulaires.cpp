// SPDX-License-Identifier: MIT
#include "app/Formulaires.h"

#include "alarm/FormAlarme.h"
#include "clock/FormHorloge.h"
#include "core/ModuleDeclar.h"
#include "panel/FormOption.h"
#include "platform/FenetreBureau.h"
#include "platform/MemoireLibre.h"
#include "toolkit/Accessibilite.h"
#include "toolkit/CaseACocher.h"

#include <QCoreApplication>
#include <QPixmapCache>

Formulaires::Formulaires(ModuleDeclar &etat) : etat_(etat)
{
    Accessibilite::installer();
}

Formulaires::~Formulaires() = default;

namespace {
/// Hides a window and forgets it at once; it is destroyed once the action that unloads it (often
/// one of its own handlers) has returned.
template <typename Fenetre> void decharger(std::unique_ptr<Fenetre> &fenetre)
{
    if (!fenetre)
        return;
    fenetre->hide();
    fenetre.release()->deleteLater();
}
} // namespace

void Formulaires::demarrer()
{
    horloge_ = std::make_unique<FormHorloge>(etat_, *this);
    horloge_->Form_Load();
    horloge_->show();
    // Some window managers (metacity) give a new utility window no focus: it is asked for, so
    // that the keyboard reaches the clock from the start.
    horloge_->activateWindow();
}

FormHorloge &Formulaires::horloge()
{
    return *horloge_;
}

FormOption &Formulaires::option()
{
    if (!option_) {
        // Known as loaded before its load sequence runs, so nothing the sequence calls loads a
        // second one.
        option_ = std::make_unique<FormOption>(etat_, *this);
        option_->Form_Load();
    }
    return *option_;
}

void Formulaires::dechargerOption()
{
    decharger(option_);
}

void Formulaires::EtatAlarme1()
{
    option().EtatAlarme1();
}

void Formulaires::montrerOption()
{
    FormOption &panneau = option();
    panneau.show();
    panneau.activateWindow();
}

void Formulaires::decocherAlarme1()
{
    option().CheckAlarme1->setValue(0);
}

void Formulaires::fermerAlarme()
{
    if (alarmeChargee())
        dechargerAlarme();
}

FormAlarme &Formulaires::alarme()
{
    if (!alarme_) {
        alarme_ = std::make_unique<FormAlarme>(*this);
        FenetreBureau::rattacher(alarme_.get(), horloge_.get());
        alarme_->Form_Load();
    }
    return *alarme_;
}

void Formulaires::dechargerAlarme()
{
    // The notice is the one window an alarm adds and takes away again: once it is gone (its
    // deletion done, the action that unloaded it returned), the images the style drew for its OK
    // leave the pixmap cache (kept there, they would wait for the next alarm: nothing else has
    // OK's size; what other windows need is drawn again when they next paint), then the
    // allocator is asked to give back the pages freed, which glibc otherwise keeps resident for
    // the life of the run.
    if (alarme_) {
        QObject::connect(alarme_.get(), &QObject::destroyed, QCoreApplication::instance(),
                         &QPixmapCache::clear, Qt::QueuedConnection);
        QObject::connect(alarme_.get(), &QObject::destroyed, QCoreApplication::instance(),
                         &MemoireLibre::rendre, Qt::QueuedConnection);
    }
    decharger(alarme_);
}

void Formulaires::auPremierPlan()
{
    if (!horloge_ || termine_)
        return;
    QWidget *devant = horloge_.get();
    if (option_ && option_->isVisible())
        devant = option_.get();
    horloge_->raise();
    FenetreBureau::activerALaDemande(devant);
}

void Formulaires::terminer()
{
    termine_ = true;
    QCoreApplication::exit(0);
}
