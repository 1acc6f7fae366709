// SPDX-License-Identifier: MIT
#include "clock/FormHorloge.h"

#include "alarm/FormAlarme.h"
#include "alarm/Reveil.h"
#include "app/Formulaires.h"
#include "clock/Cadran.h"
#include "core/ModuleDeclar.h"
#include "panel/FormOption.h"
#include "platform/Encadrement.h"
#include "platform/FenetreBureau.h"
#include "platform/HeureDuJour.h"
#include "platform/IconeProgramme.h"
#include "settings/FichierConfig.h"
#include "toolkit/Accessibilite.h"
#include "toolkit/Conversion.h"
#include "toolkit/Geometrie.h"
#include "toolkit/Minuterie.h"
#include "toolkit/TexteHeure.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace {
const QColor VertCadran(0, 192, 0);
constexpr double LargeurClient = 3780;
constexpr double HauteurClient = 1035;
constexpr double MargeHauteur = 400;
constexpr double MargeLargeur = 220;
constexpr int PremierIntervalle = 50;
constexpr int IntervalleCourant = 1000;
// ms: the start-up saves are synced by then even if the window never shows.
constexpr int SynchronisationAuPlusTard = 2000;

bool actif(quint8 drapeau)
{
    return drapeau == 1;
}
} // namespace

FormHorloge::FormHorloge(ModuleDeclar &etat, Formulaires &formulaires)
    : QWidget(nullptr,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Label1(new Cadran(this)), Timer1(new Minuterie(this)), etat_(etat), formulaires_(formulaires),
      reveil_(std::make_unique<Reveil>(etat, formulaires, SonAlarme))
{
    setWindowTitle(QStringLiteral("Horloge Orvo 1.1"));
    setWindowIcon(iconeProgramme());
    Accessibilite::setRoleFenetre(this, QAccessible::Window);
    QPalette fond = palette();
    fond.setColor(QPalette::Window, Qt::black);
    setPalette(fond);
    setAutoFillBackground(true);
    setTailleClient(this, LargeurClient, HauteurClient);

    QPalette cadran = Label1->palette();
    cadran.setColor(QPalette::WindowText, VertCadran);
    cadran.setColor(QPalette::Window, QApplication::palette().color(QPalette::ButtonText));
    Label1->setPalette(cadran);
    Label1->setAutoFillBackground(true);
    Label1->setFont(QFont(QStringLiteral("Arial"), 48));
    Label1->setText(QStringLiteral("00:00:00"));
    Label1->setToolTip(QStringLiteral("Clic Options"));
    // The keyboard reaches the face as the pointer does: the window hands it its focus, and
    // Return or Space act as its click (keyPressEvent). A label with a focus policy of its own
    // would keep a margin for a focus frame and draw its text elsewhere.
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(Label1);
    Label1->move(0, 0);
    Label1->adjustSize();

    FenetreBureau::gerer(this, FenetreBureau::Deplacer | FenetreBureau::Redimensionner |
                                   FenetreBureau::Fermer);

    connect(Label1, &Cadran::Click, this, &FormHorloge::Label1_Click);
    Timer1->setAction([this] { Timer1_Timer(); });
    connect(FenetreBureau::encadrement(this), &Encadrement::encadree, this, &FormHorloge::encadree);
}

FormHorloge::~FormHorloge()
{
    // The deferral of start-up never outlives the clock.
    FichierConfig::synchroniserDifferees();
}

void FormHorloge::Form_Load()
{
    // The start-up saves (the panel's load sequence saves several times) do not wait for the
    // disk before the window is on the screen: the file is synced just after it has shown, or
    // after a bound where it never does.
    FichierConfig::differerSynchronisation();
    attendreExposition_ = true;
    QTimer::singleShot(SynchronisationAuPlusTard, this, &FichierConfig::synchroniserDifferees);
    QFile son(QStringLiteral(":/alarme.wav"));
    if (son.open(QIODevice::ReadOnly))
        SonAlarme = son.readAll();
    etat_.Config.HeureAlarme1 = QStringLiteral("00");
    etat_.Config.MinuteAlarme1 = QStringLiteral("00");
    Label1->adjustSize(); // auto-size
    charger_cfg();
    formulaires_.EtatAlarme1();
    Timer1->setInterval(PremierIntervalle);
}

void FormHorloge::charger_cfg()
{
    if (FichierConfig::lire(etat_.Config) != FichierConfig::Lecture::Complete)
        return;
    // A size below one point (0 from an empty file) cannot be shown; like a damaged file it
    // applies nothing. One beyond the zoom bounds is brought within them.
    if (etat_.Config.TaillePolice < 1)
        return;
    setTaillePolice(qBound(TaillePoliceMin, double(etat_.Config.TaillePolice), TaillePoliceMax));
    // A record that holds no position yet (the left edge unset: saved before the clock first
    // recorded where it stands, as every save of a first start is) leaves the window where it
    // is; counting it as 0, 0 would throw the clock into the corner at the first OK. A position
    // wholly off every screen (a monitor unplugged since) leaves the window where the window
    // system places it; the next capture records where that is.
    if (!etat_.Config.PositionGauche)
        return;
    const double gauche = *etat_.Config.PositionGauche;
    const double haut = etat_.Config.PositionHaut;
    if (!FenetreBureau::positionConnue() || !surUnEcran(gauche, haut, Width(this), Height(this)))
        return;
    setLeft(this, gauche);
    setTop(this, haut);
}

void FormHorloge::arreter()
{
    if (!arrete_)
        Form_Unload();
}

void FormHorloge::enregistrer()
{
    if (arrete_)
        return;
    capturerPosition();
    FormOption::Sauve(etat_.Config, etat_.Config.CouleurChoisie);
}

void FormHorloge::sauverEnPartant()
{
    if (arrete_)
        return;
    FichierConfig::synchroniserDifferees();
    arrete_ = true;
    FormOption::Sauve(etat_.Config, etat_.Config.CouleurChoisie);
}

double FormHorloge::taillePolice() const
{
    return Label1->font().pointSizeF();
}

void FormHorloge::setTaillePolice(double points)
{
    QFont police = Label1->font();
    police.setPointSizeF(points);
    Label1->setFont(police);
    Label1->adjustSize();
}

void FormHorloge::Label1_Click()
{
    setEnabled(false);
    formulaires_.montrerOption();
}

void FormHorloge::Timer1_Timer()
{
    if (formulaires_.termine())
        return;

    // The clocks are read once: the alarm check and the face see the same moment. An alarm that
    // is on may have to be caught up over an hour the clocks skipped, which takes the local time
    // zone's rules; otherwise the reading as a fixed offset holds the same date, time and moment,
    // and costs the tick far less.
    const QDateTime instant = actif(etat_.Config.AlarmeActive1) ? HeureDuJour::instant()
                                                                : HeureDuJour::instantADecalage();
    verifierAlarme(instant);
    ecrireHeure(instant.time());
    FenetreBureau::reprendreTaille(this);
    reajuster();
    capturerPosition();
    preparerSecondeSuivante(instant.time());
}

void FormHorloge::verifierAlarme(const QDateTime &instant)
{
    reveil_->verifier(instant, HeureDuJour::demarrage());
}

void FormHorloge::ecrireHeure(QTime maintenant)
{
    if (actif(etat_.Config.AfficheSecondes)) {
        Label1->setText(texteLong(maintenant));
    } else if (PointsVisibles == 1) {
        Label1->setText(texteMinute(maintenant, true));
        if (actif(etat_.Config.ClignotePoints))
            PointsVisibles = 0;
    } else {
        Label1->setText(texteMinute(maintenant, false));
        PointsVisibles = 1;
    }
    Label1->ajusterTaille();
    // Assistive technologies read the time, whichever phase of the separator shows.
    const QString lu =
        actif(etat_.Config.AfficheSecondes) ? QString() : texteMinute(maintenant, true);
    if (Label1->accessibleName() != lu)
        Label1->setAccessibleName(lu);
}

void FormHorloge::reajuster()
{
    // Until the window manager has framed the window its outer size is unknown: only the refit
    // waits for the frame. A refit during a drag of the frame is made at once, unless the window
    // manager would answer it with sizes of its own that step the digits: it then waits for the
    // drag's end.
    if (!etat_.AjusterFenetre || !FenetreBureau::encadree(this) ||
        FenetreBureau::etatImpose(this) || FenetreBureau::tailleDeformee(this))
        return;
    // Two assignments, height first: each runs the size event with one dimension changed.
    const QSizeF marges = margesDuCadran();
    setHeight(this, Label1->height() * twipsParPixelY() + marges.height());
    setWidth(this, Label1->width() * twipsParPixelX() + marges.width());
    etat_.AjusterFenetre = false;
    Timer1->setInterval(IntervalleCourant);
}

void FormHorloge::preparerSecondeSuivante(QTime maintenant)
{
    // The next second's text and pictures are ready before its boundary, so that its tick only
    // copies them.
    if (!actif(etat_.Config.AfficheSecondes))
        return;
    const QTime suivante = maintenant.addSecs(1);
    textePrepare_ = heureLongue_(suivante);
    secondePreparee_ = suivante.msecsSinceStartOfDay() / 1000;
    Label1->preparerTexte(textePrepare_);
}

QString FormHorloge::texteLong(QTime heure) const
{
    if (heure.msecsSinceStartOfDay() / 1000 == secondePreparee_)
        return textePrepare_;
    return heureLongue_(heure);
}

QSizeF FormHorloge::margesDuCadran() const
{
    // The design's margins where the window manager's frame fits in them; the frame itself
    // where it is thicker, so that the client area always holds the whole face.
    const QMargins cadre = FenetreBureau::cadre(this);
    return {qMax(MargeLargeur, (cadre.left() + cadre.right()) * twipsParPixelX()),
            qMax(MargeHauteur, (cadre.top() + cadre.bottom()) * twipsParPixelY())};
}

const QString &FormHorloge::texteMinute(QTime heure, bool deuxPoints)
{
    const int minute = heure.hour() * 60 + heure.minute();
    if (minute != minuteDesTextes_) {
        minuteDesTextes_ = minute;
        texteDeuxPoints_ = texteHeureMinute(heure);
        texteEspace_ = texteHeureEspaceMinute(heure);
    }
    return deuxPoints ? texteDeuxPoints_ : texteEspace_;
}

void FormHorloge::changeEvent(QEvent *evenement)
{
    if (evenement->type() == QEvent::LocaleChange) {
        heureLongue_ = HeureLongue();
        secondePreparee_ = -1;
    }
    QWidget::changeEvent(evenement);
}

void FormHorloge::capturerPosition()
{
    // Most ticks find the record holding the place a capture would write: the desktop is then
    // not asked, as writing it again would change nothing whatever the window manager's state.
    const float gauche = CSng(Left(this));
    const qint16 haut = CInt(Top(this));
    if (etat_.Config.PositionGauche == gauche && etat_.Config.PositionHaut == haut)
        return;
    // A place the window manager imposed (a maximised window's) is not the user's, nor one the
    // window passes through before the window manager has placed it: the record keeps the
    // place it holds.
    if (!FenetreBureau::positionConnue() || !FenetreBureau::placee(this) ||
        FenetreBureau::etatImpose(this))
        return;
    etat_.Config.PositionGauche = gauche;
    etat_.Config.PositionHaut = haut;
}

void FormHorloge::resizeEvent(QResizeEvent *evenement)
{
    QWidget::resizeEvent(evenement);
    if (FenetreBureau::evenementDeTaille(this))
        Form_Resize();
}

void FormHorloge::Form_Resize()
{
    if (arrete_)
        return;
    const double largeur = Width(this);
    const double hauteur = Height(this);
    if (etat_.AjusterFenetre) {
        // A previous size never recorded compares as nothing, so the first size event of a run
        // never steps the font.
        const auto precedente = etat_.LargeurPrecedente;
        if (precedente && largeur < *precedente && hauteur < etat_.HauteurPrecedente &&
            taillePolice() - 1 >= TaillePoliceMin)
            setTaillePolice(taillePolice() - 1);
        if (precedente && Width(this) > *precedente && Height(this) > etat_.HauteurPrecedente &&
            taillePolice() + 1 <= TaillePoliceMax)
            setTaillePolice(taillePolice() + 1);
        etat_.Config.TaillePolice = CInt(taillePolice());
        FormOption::Sauve(etat_.Config, etat_.Config.CouleurChoisie);
    }
    etat_.LargeurPrecedente = CSng(largeur);
    etat_.HauteurPrecedente = CInt(hauteur);
    etat_.AjusterFenetre = true;
}

void FormHorloge::encadree()
{
    // A size recorded before the frame was known lacked it: it is recorded again as the size
    // event would see it now, so the refit does not count the frame as growth. The window is
    // then fitted around the face within the frame it has.
    // The frame a window manager takes away or changes for a state it imposed (a full screen)
    // is not the window's: its own comes back with its size.
    if (arrete_ || FenetreBureau::etatImpose(this))
        return;
    etat_.LargeurPrecedente = CSng(Width(this));
    etat_.HauteurPrecedente = CInt(Height(this));
    etat_.AjusterFenetre = true;
}

void FormHorloge::keyPressEvent(QKeyEvent *evenement)
{
    // Ctrl+Q closes the clock as its close box does; while the alarm notice shows, the keys that
    // would press its OK, typed on the clock, press it.
    if (evenement->key() == Qt::Key_Q && evenement->modifiers() == Qt::ControlModifier) {
        close();
        return;
    }
    // A key typed at the moment the notice opens was not meant for it: the notice's own rule
    // says when they count (FormAlarme::clavierVouluAilleurs).
    const bool avis = formulaires_.alarmeChargee() && formulaires_.alarme().isVisible();
    const bool seule =
        !(evenement->modifiers() & ~Qt::KeypadModifier) && !evenement->isAutoRepeat();
    switch (seule ? evenement->key() : 0) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!avis)
            Label1_Click();
        else if (formulaires_.alarme().clavierVouluAilleurs(evenement->isAutoRepeat()))
            formulaires_.alarme().Command1->click();
        return;
    case Qt::Key_Escape:
        if (avis) {
            if (formulaires_.alarme().clavierVouluAilleurs(evenement->isAutoRepeat()))
                formulaires_.alarme().Command1->click();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(evenement);
}

bool FormHorloge::focusNextPrevChild(bool suivant)
{
    // The face is the window's one control: Tab leads to the alarm notice while it shows. Only
    // from the active, enabled window: the focus leaving a face being disabled goes nowhere.
    if (isEnabled() && isActiveWindow() && formulaires_.alarmeChargee() &&
        formulaires_.alarme().isVisible()) {
        FormAlarme &avis = formulaires_.alarme();
        avis.raise();
        avis.activateWindow();
        avis.Command1->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QWidget::focusNextPrevChild(suivant);
}

void FormHorloge::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    if (attendreExposition_ && windowHandle() != nullptr)
        windowHandle()->installEventFilter(this);
}

bool FormHorloge::eventFilter(QObject *objet, QEvent *evenement)
{
    if (objet == windowHandle() && evenement->type() == QEvent::Expose &&
        windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        attendreExposition_ = false;
        // After the first paint, which this exposure makes.
        QTimer::singleShot(0, this, &FichierConfig::synchroniserDifferees);
    }
    return QWidget::eventFilter(objet, evenement);
}

void FormHorloge::closeEvent(QCloseEvent *evenement)
{
    arreter();
    evenement->accept();
}

void FormHorloge::Form_Unload()
{
    FichierConfig::synchroniserDifferees();
    arrete_ = true;
    formulaires_.fermerAlarme();
    capturerPosition();
    FormOption::Sauve(etat_.Config, etat_.Config.CouleurChoisie);
    Timer1->setInterval(0);
    formulaires_.terminer();
}
