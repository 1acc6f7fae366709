// SPDX-License-Identifier: MIT
#include "panel/FormOption.h"

#include "app/Formulaires.h"
#include "clock/Cadran.h"
#include "clock/FormHorloge.h"
#include "core/ModuleDeclar.h"
#include "panel/DessinsOption.h"
#include "panel/FormatsAlarme.h"
#include "platform/Encadrement.h"
#include "platform/FenetreBureau.h"
#include "platform/IconeProgramme.h"
#include "platform/Liens.h"
#include "platform/ToujoursDessus.h"
#include "settings/FichierConfig.h"
#include "toolkit/Accessibilite.h"
#include "toolkit/Cadre.h"
#include "toolkit/CadreLegende.h"
#include "toolkit/CaseACocher.h"
#include "toolkit/Couleurs.h"
#include "toolkit/Defilement.h"
#include "toolkit/Etiquette.h"
#include "toolkit/Geometrie.h"
#include "toolkit/Onglets.h"
#include "toolkit/Polices.h"
#include "toolkit/PremiereApparition.h"
#include "toolkit/ZoneTexte.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVariant>

#include <utility>

using FormatsAlarme::format00;
using FormatsAlarme::format00h00;

namespace {
constexpr double LargeurClient = 3255;
constexpr double HauteurClient = 4155;
constexpr double GaucheClient = 60;
constexpr double HautClient = 300;
constexpr int OngletAPropos = 2;

const QString AdresseContact = QStringLiteral(ORVO_ADRESSE_CONTACT);
const QString AdresseSite = QStringLiteral(ORVO_ADRESSE_SITE);

// Colours as 0x00BBGGRR values.
constexpr quint32 Noir = 0x00000000;
constexpr quint32 Blanc = 0x00FFFFFF;
constexpr quint32 Vert = 0x0000FF00;
constexpr quint32 Rouge = 0x000000FF;
constexpr quint32 VertFonce = 0x00008000;

struct Schema
{
    quint32 chiffres, cadran, fenetre;
    const char *nom; // what its option is called for assistive technologies
};
constexpr std::array<Schema, 4> Schemas{{
    {Vert, Noir, Noir, "Vert sur noir"},
    {Rouge, Noir, Noir, "Rouge sur noir"},
    {Blanc, Noir, Noir, "Blanc sur noir"},
    {Noir, Blanc, Blanc, "Noir sur blanc"},
}};

bool actif(quint8 drapeau)
{
    return drapeau == 1;
}

/// The panel's title says while the settings are not being saved.
QString titre(bool sauvegardeEchouee)
{
    return sauvegardeEchouee ? QStringLiteral("Reglages (non enregistré)")
                             : QStringLiteral("Reglages");
}

void setCouleur(QWidget *controle, QPalette::ColorRole role, quint32 bgr)
{
    QPalette p = controle->palette();
    p.setColor(role, couleurBgr(bgr));
    controle->setPalette(p);
}

void setSouligne(QWidget *controle, bool souligne)
{
    QFont police = controle->font();
    if (police.underline() == souligne)
        return;
    police.setUnderline(souligne);
    controle->setFont(police);
}

QFont arial1425()
{
    QFont police(QStringLiteral("Arial"));
    police.setPointSizeF(14.25);
    return police;
}

/// A picture of the about tab, made once for the application from its files and kept by it: a
/// fresh icon at each opening of the panel would put the pictures drawn from it in the pixmap
/// cache again, under keys of its own.
QIcon imageAPropos(const char *nom, const QStringList &fichiers)
{
    const QByteArray propriete = QByteArrayLiteral("orvo-image-") + nom;
    const QVariant gardee = QCoreApplication::instance()->property(propriete.constData());
    if (gardee.canConvert<QIcon>())
        return gardee.value<QIcon>();
    QIcon image;
    for (const QString &fichier : fichiers)
        image.addFile(fichier);
    QCoreApplication::instance()->setProperty(propriete.constData(), QVariant::fromValue(image));
    return image;
}

struct ControlesAlarme
{
    CaseACocher *caseACocher;
    Defilement *spinHeure;
    Defilement *spinMinute;
};

/// The controls of the frame of alarm `numero` but its text boxes, each named for what it does:
/// within the frame they would all take its caption as their name.
ControlesAlarme cadreAlarme(QGroupBox *cadre, int numero)
{
    ControlesAlarme c{new CaseACocher(QString(), cadre), new Defilement(0, 23, cadre),
                      new Defilement(0, 59, cadre)};
    placer(c.caseACocher, 240, 240, 255, 315);
    placer(c.spinHeure, 1200, 240, 255, 375);
    placer(c.spinMinute, 2160, 240, 255, 375);
    const QString n = QString::number(numero);
    c.caseACocher->setAccessibleName(QStringLiteral("Activer l'alarme ") + n);
    c.spinHeure->setAccessibleName(QStringLiteral("Régler l'heure de l'alarme ") + n);
    c.spinMinute->setAccessibleName(QStringLiteral("Régler la minute de l'alarme ") + n);
    return c;
}

/// The hour box (or the minute box) of alarm `numero`, stepped by `spin`, made after the frame's
/// other controls and put in its place among them: just before its spin, where assistive
/// technologies read it, and just after `precedent` for Tab.
void preparerTexte(ZoneTexte *texte, Defilement *spin, QWidget *precedent, bool minute, int numero)
{
    placer(texte, minute ? 1560 : 600, 240, 495, 360);
    texte->setAlignment(Qt::AlignCenter);
    // Only what can make a time of day is typed in; a stored text is shown as it is.
    const int maximum = minute ? 59 : 23;
    texte->admettre(
        [maximum](const QString &saisie) { return FormatsAlarme::saisieAdmise(saisie, maximum); });
    texte->associer(spin);
    texte->setAccessibleName(
        (minute ? QStringLiteral("Minute de l'alarme ") : QStringLiteral("Heure de l'alarme ")) +
        QString::number(numero));
    texte->stackUnder(spin);
    QWidget::setTabOrder(precedent, texte);
}
} // namespace

FormOption::FormOption(ModuleDeclar &etat, Formulaires &formulaires)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), etat_(etat),
      formulaires_(formulaires)
{
    setWindowTitle(titre(FichierConfig::derniereSauveEchouee()));
    setWindowIcon(iconeProgramme());
    Accessibilite::setRoleFenetre(this, QAccessible::Dialog);
    // While hidden, the panel lays its text out in the clock face's font, which the clock has
    // loaded already: fonts loaded only to lay out text unseen were most of the cost of loading
    // the panel at start-up. Its own fonts come at its first show (below).
    setFont(formulaires_.horloge().Label1->font());
    setTailleClient(this, LargeurClient, HauteurClient);
    // The design places the client area; the frame's origin follows from the clock's frame,
    // which the panel's will match, once the window manager has framed the clock.
    const QMargins cadre = FenetreBureau::cadre(&formulaires_.horloge());
    move(pixelsX(GaucheClient) - cadre.left(), pixelsY(HautClient) - cadre.top());
    gaucheAuCadre_ = pixelsX(GaucheClient);
    FenetreBureau::gerer(this, FenetreBureau::Deplacer | FenetreBureau::Redimensionner);

    SSTab1 = new Onglets(this);
    placer(SSTab1, 0, 0, 3255, 3615);
    construireAlarme(SSTab1->ajouterOnglet(QStringLiteral("Alarme")));
    construireOptions(SSTab1->ajouterOnglet(QStringLiteral("Options")));
    // The about tab shows only pictures and links: built when the panel is first shown.
    QWidget *aPropos = SSTab1->ajouterOnglet(QStringLiteral("A propos..."));
    construireALaPremiereApparition(this, [this, aPropos] { construireAPropos(aPropos); });
    SSTab1->setCurrentIndex(0);

    CommandOK = new QPushButton(QStringLiteral("OK"), this);
    placer(CommandOK, 0, 3720, 3255, 375);
    // Made last, so run first at the first show (a widget's last event filter sees an event
    // first): the alarm's text boxes are made, and what is built then is built in these fonts.
    construireALaPremiereApparition(this, [this] {
        TexteHeure.zone();
        TexteMinute.zone();
        appliquerPolices();
    });

    connect(SSTab1, &Onglets::MouseMove, this, &FormOption::SSTab1_MouseMove);
    connect(CheckAlarme1, &CaseACocher::Click, this, &FormOption::CheckAlarme1_Click);
    connect(&TexteHeure, &ZoneTexteDifferee::Change, this, &FormOption::TexteHeure_Change);
    connect(VScrollHeure, &Defilement::Change, this, &FormOption::VScrollHeure_Change);
    connect(&TexteMinute, &ZoneTexteDifferee::Change, this, &FormOption::TexteMinute_Change);
    connect(VScrollMinute, &Defilement::Change, this, &FormOption::VScrollMinute_Change);
    connect(Option1, &QButtonGroup::idToggled, this, [this](int index, bool choisi) {
        if (choisi)
            Option1_Click(index);
    });
    connect(CheckSec, &CaseACocher::Click, this, &FormOption::CheckSec_Click);
    connect(CheckPoint, &CaseACocher::Click, this, &FormOption::CheckPoint_Click);
    connect(CheckDessus, &CaseACocher::Click, this, &FormOption::CheckDessus_Click);
    connect(CommandOK, &QPushButton::clicked, this, &FormOption::CommandOK_Click);
    connect(FenetreBureau::encadrement(this), &Encadrement::encadree, this,
            &FormOption::ajusterAuCadre);
    connect(&FichierConfig::Suivi::instance(), &FichierConfig::Suivi::echecChange, this,
            [this](bool echec) { setWindowTitle(titre(echec)); });
}

void FormOption::construireAlarme(QWidget *onglet)
{
    FrameAlarme1 = new CadreLegende(QStringLiteral("Alarme 1"), onglet);
    placer(FrameAlarme1, 360, 600, 2535, 735);
    const ControlesAlarme alarme1 = cadreAlarme(FrameAlarme1, 1);
    CheckAlarme1 = alarme1.caseACocher;
    VScrollHeure = alarme1.spinHeure;
    VScrollMinute = alarme1.spinMinute;
    TexteHeure.preparer(FrameAlarme1, [this](ZoneTexte *zone) {
        preparerTexte(zone, VScrollHeure, CheckAlarme1, false, 1);
    });
    TexteMinute.preparer(FrameAlarme1, [this](ZoneTexte *zone) {
        preparerTexte(zone, VScrollMinute, TexteHeure.zone(), true, 1);
    });
    for (ZoneTexteDifferee *texte : {&TexteHeure, &TexteMinute}) {
        texte->setMaxLength(2);
        texte->setText(QStringLiteral("00"));
    }

    // Alarms 2 and 3 are placeholders: shown, never usable, their controls made when the panel
    // is first shown.
    Frame2 = new CadreLegende(QStringLiteral("Alarme 2"), onglet);
    placer(Frame2, 360, 1440, 2535, 735);
    Frame2->setEnabled(false);
    Frame3 = new CadreLegende(QStringLiteral("Alarme 3"), onglet);
    placer(Frame3, 360, 2280, 2535, 735);
    Frame3->setEnabled(false);
    construireALaPremiereApparition(this, [this] {
        int numero = 2;
        for (QGroupBox *cadre : {Frame2, Frame3}) {
            const ControlesAlarme alarme = cadreAlarme(cadre, numero);
            QWidget *precedent = alarme.caseACocher;
            for (const bool minute : {false, true}) {
                auto *texte = new ZoneTexte(cadre);
                texte->setMaxLength(2);
                texte->setText(QStringLiteral("00"));
                preparerTexte(texte, minute ? alarme.spinMinute : alarme.spinHeure, precedent,
                              minute, numero);
                texte->setFont(arial1425());
                precedent = texte;
            }
            ++numero;
        }
    });
}

void FormOption::construireOptions(QWidget *onglet)
{
    frame1 = new CadreLegende(QStringLiteral("Couleurs"), onglet);
    placer(frame1, 240, 480, 1455, 1815);
    Option1 = new QButtonGroup(this);
    Option1->setExclusive(true);
    auto *style = new StyleOption;
    style->setParent(frame1);
    for (int i = 0; i < int(Schemas.size()); ++i) {
        auto *bouton = new QRadioButton(frame1);
        bouton->setStyle(style);
        placer(bouton, 960, 360 + 360 * i, 255, 195);
        bouton->setAccessibleName(QString::fromUtf8(Schemas[i].nom));
        Option1->addButton(bouton, i);
    }
    // Swatch index, colour, row and column, as the colour options show them: the scheme's digits
    // on the left, its face on the right.
    struct Forme
    {
        int index;
        quint32 couleur;
        int rangee;
        double gauche;
    };
    constexpr std::array<Forme, 8> Formes{{
        {2, Vert, 0, 240},
        {0, Noir, 0, 600},
        {1, Rouge, 1, 240},
        {3, Noir, 1, 600},
        {4, Blanc, 2, 240},
        {5, Noir, 2, 600},
        {6, Noir, 3, 240},
        {7, Blanc, 3, 600},
    }};
    for (const Forme &f : Formes) {
        Shape1[f.index] = new Pastille(f.couleur, frame1);
        // The option's name says its colours.
        Accessibilite::setDecor(Shape1[f.index]);
        placer(Shape1[f.index], f.gauche, 360 + 360 * f.rangee + 30, 135, 135);
    }

    CheckSec = new CaseACocher(QStringLiteral("Afficher Secondes"), onglet);
    placer(CheckSec, 360, 2400, 1695, 375);
    CheckPoint = new CaseACocher(QStringLiteral("Points clignotants"), onglet);
    placer(CheckPoint, 360, 2760, 1575, 375);
    CheckDessus = new CaseACocher(QStringLiteral("Toujours Dessus"), onglet);
    placer(CheckDessus, 360, 3120, 1695, 375);
}

void FormOption::appliquerPolices()
{
    setFont(policeDesFormulaires());
    for (ZoneTexte *texte : {TexteHeure.zone(), TexteMinute.zone()})
        texte->setFont(arial1425());
    // Text drawn at a larger scale is not quite as much wider: at twice the pixels the design's
    // width cuts the last letter of "Points clignotants". A box is as wide as its caption needs.
    for (CaseACocher *boite : {CheckSec, CheckPoint, CheckDessus})
        boite->resize(qMax(boite->width(), boite->sizeHint().width()), boite->height());
}

void FormOption::construireAPropos(QWidget *onglet)
{
    Image3 = new Image(iconeProgramme(), {32, 32}, onglet);
    placer(Image3, 480, 480, 480, 480);
    Accessibilite::setDecor(Image3);
    Label3 = new Etiquette(onglet);
    Label3->setText(QStringLiteral("Horloge 1.01"));
    Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label3->setFont(arial1425());
    placer(Label3, 1080, 480, 1695, 375);
    Label4 = new Etiquette(onglet);
    Label4->setText(QStringLiteral("6/2008"));
    QPalette gris = Label4->palette();
    gris.setColor(QPalette::WindowText, gris.color(QPalette::Dark)); // the button-shadow grey
    Label4->setPalette(gris);
    placer(Label4, 1440, 840, 615, 255);

    const QCursor pointeurLien(QPixmap(QStringLiteral(":/lien.png")), 5, 0);

    FrameSite = new Cadre(onglet);
    placer(FrameSite, 480, 1200, 2295, 855);
    FrameSite->setCursor(pointeurLien);
    ImageSite = new Image(imageAPropos("banniere", {QStringLiteral(":/banniere.png")}), {150, 35},
                          FrameSite);
    placer(ImageSite, 0, 0, 2250, 525);
    ImageSite->setEnabled(false);
    Accessibilite::setDecor(ImageSite);
    LabelSite = new Etiquette(FrameSite);
    LabelSite->setText(QStringLiteral(ORVO_TEXTE_SITE));
    setCouleur(LabelSite, QPalette::WindowText, VertFonce);
    placer(LabelSite, 120, 600, 2175, 255);

    frameMail = new Cadre(onglet);
    placer(frameMail, 240, 2400, 2895, 375);
    frameMail->setCursor(pointeurLien);
    ImageMail = new Image(imageAPropos("enveloppe", {QStringLiteral(":/enveloppe32.png"),
                                                     QStringLiteral(":/enveloppe16.png")}),
                          {32, 32}, frameMail);
    placer(ImageMail, 0, 0, 480, 480);
    Accessibilite::setDecor(ImageMail);
    LabelMail = new Etiquette(frameMail);
    LabelMail->setText(QStringLiteral(ORVO_TEXTE_MAIL));
    setCouleur(LabelMail, QPalette::WindowText, VertFonce);
    placer(LabelMail, 600, 120, 2175, 255);

    // The keyboard reaches the two links, in the order they show, before OK (made before them).
    FrameSite->setFocusPolicy(Qt::TabFocus);
    frameMail->setFocusPolicy(Qt::TabFocus);
    setTabOrder(frameMail, CommandOK);

    connect(frameMail, &Cadre::MouseMove, this, &FormOption::frameMail_MouseMove);
    connect(ImageMail, &Etiquette::MouseMove, this, &FormOption::frameMail_MouseMove);
    connect(LabelMail, &Etiquette::MouseMove, this, &FormOption::frameMail_MouseMove);
    connect(FrameSite, &Cadre::MouseMove, this, &FormOption::FrameSite_MouseMove);
    connect(ImageSite, &Etiquette::MouseMove, this, &FormOption::FrameSite_MouseMove);
    connect(LabelSite, &Etiquette::MouseMove, this, &FormOption::FrameSite_MouseMove);
    connect(frameMail, &Cadre::Click, this, &FormOption::EcrireMail);
    connect(ImageMail, &Etiquette::Click, this, &FormOption::EcrireMail);
    connect(LabelMail, &Etiquette::Click, this, &FormOption::EcrireMail);
    connect(FrameSite, &Cadre::Click, this, &FormOption::OuvrirSite);
    connect(ImageSite, &Etiquette::Click, this, &FormOption::OuvrirSite);
    connect(LabelSite, &Etiquette::Click, this, &FormOption::OuvrirSite);
}

void FormOption::Form_Load()
{
    CheckSec->setValue(etat_.Config.AfficheSecondes);
    CheckAlarme1->setValue(etat_.Config.AlarmeActive1);
    TexteHeure.setText(etat_.Config.HeureAlarme1);
    TexteMinute.setText(etat_.Config.MinuteAlarme1);
    // A stored hour or minute that its spin cannot take leaves the spin where it stands.
    if (const auto heure = FormatsAlarme::valeurEntiere(etat_.Config.HeureAlarme1))
        VScrollHeure->setValue(*heure);
    if (const auto minute = FormatsAlarme::valeurEntiere(etat_.Config.MinuteAlarme1))
        VScrollMinute->setValue(*minute);
    CheckPoint->setValue(etat_.Config.ClignotePoints);
    CheckDessus->setValue(etat_.Config.DessusActif);
    placerContreHorloge();
    // A stored scheme that does not exist selects the first one.
    const int couleur = etat_.Config.CouleurChoisie;
    Option1->button(couleur >= 0 && couleur < int(Schemas.size()) ? couleur : 0)->setChecked(true);
}

double FormOption::hautPlace(double hauteurPanneau, double hauteurHorloge, double hautHorloge)
{
    if (hauteurPanneau + hauteurHorloge < hautHorloge)
        return hautHorloge - hauteurPanneau;
    return hautHorloge + hauteurHorloge;
}

void FormOption::placerContreHorloge()
{
    const FormHorloge &horloge = formulaires_.horloge();
    const bool encadre = FenetreBureau::encadree(this);
    double hauteur = Height(this);
    if (!encadre) {
        // Not framed yet: its frame will be the clock's, when the clock has one.
        const QMargins cadre = FenetreBureau::cadre(&horloge);
        hauteur += (cadre.top() + cadre.bottom()) * twipsParPixelY();
    }
    const double haut = hautPlace(hauteur, Height(&horloge), Top(&horloge));
    setTop(this, haut);
    if (haut < Top(&horloge))
        basAuCadre_ = pixelsY(haut + hauteur);
    else
        hautAuCadre_ = pixelsY(haut);
}

void FormOption::ajusterAuCadre()
{
    // WORKAROUND: placed before it was framed (and at start-up before the clock was), the panel's
    // frame was a guess, and window managers keep a window's first place each in their own way
    // (KWin and mutter hold it as first given, xfwm4 reads it as the client's). Once framed it is
    // moved where the placement meant it: its client area at the design's left edge, its frame's
    // bottom edge on the clock's top edge (or its top edge on the clock's bottom edge).
    if (!gaucheAuCadre_ && !basAuCadre_ && !hautAuCadre_)
        return;
    const QMargins cadre = FenetreBureau::cadre(this);
    const QPoint origine = FenetreBureau::origine(this);
    QPoint voulue(gaucheAuCadre_ ? *gaucheAuCadre_ - cadre.left() : origine.x(), origine.y());
    if (basAuCadre_)
        voulue.setY(*basAuCadre_ - (height() + cadre.top() + cadre.bottom()));
    else if (hautAuCadre_)
        voulue.setY(*hautAuCadre_);
    gaucheAuCadre_.reset();
    basAuCadre_.reset();
    hautAuCadre_.reset();
    // Asked even where Qt's idea of the place already matches: the window manager may not have
    // told Qt yet where it put the frame.
    FenetreBureau::deplacer(this, voulue);
}

void FormOption::Sauve(const ConfigHorloge &rec, qint16 couleur)
{
    FichierConfig::Sauve(rec, couleur);
}

void FormOption::Sauve()
{
    Sauve(etat_.Config, etat_.Config.CouleurChoisie);
}

void FormOption::EtatAlarme1()
{
    FormHorloge &horloge = formulaires_.horloge();
    if (CheckAlarme1->Value() == 1) {
        etat_.Config.AlarmeActive1 = 1;
        horloge.setWindowTitle(QStringLiteral("Alarme ") + etat_.MomentAlarme1);
    } else {
        etat_.Config.AlarmeActive1 = 0;
        horloge.setWindowTitle(QStringLiteral("Horloge Orvo"));
    }
    Sauve();
}

void FormOption::Option_couleur(int index)
{
    FormHorloge &horloge = formulaires_.horloge();
    for (int i = 0; i < int(Schemas.size()); ++i) {
        if (index != i)
            continue;
        setCouleur(horloge.Label1, QPalette::WindowText, Schemas[i].chiffres);
        setCouleur(horloge.Label1, QPalette::Window, Schemas[i].cadran);
        setCouleur(&horloge, QPalette::Window, Schemas[i].fenetre);
    }
}

void FormOption::EcrireMail()
{
    Liens::ouvrir(QStringLiteral("mailto:") + AdresseContact + QStringLiteral("?Subject=") +
                  QStringLiteral("Horloge"));
}

void FormOption::OuvrirSite()
{
    Liens::ouvrir(AdresseSite);
}

void FormOption::keyPressEvent(QKeyEvent *evenement)
{
    // As in any dialog of the desktop: Enter and Escape, which no control took, press OK.
    switch (evenement->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        if (evenement->modifiers() & ~Qt::KeypadModifier)
            break;
        CommandOK->click();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(evenement);
}

void FormOption::SSTab1_MouseMove()
{
    if (SSTab1->currentIndex() != OngletAPropos)
        return;
    setSouligne(LabelSite, false);
    setSouligne(LabelMail, false);
}

void FormOption::CheckAlarme1_Click()
{
    EtatAlarme1();
}

void FormOption::TexteHeure_Change()
{
    etat_.Config.HeureAlarme1 = format00(TexteHeure.Text());
    etat_.MomentAlarme1 = format00h00(etat_.Config.HeureAlarme1 + format00(TexteMinute.Text()));
    CheckAlarme1_Click();
    Sauve();
}

void FormOption::VScrollHeure_Change()
{
    TexteHeure.setText(format00(QString::number(VScrollHeure->Value())));
}

void FormOption::TexteMinute_Change()
{
    etat_.Config.MinuteAlarme1 = format00(TexteMinute.Text());
    etat_.MomentAlarme1 = format00h00(format00(TexteHeure.Text()) + etat_.Config.MinuteAlarme1);
    CheckAlarme1_Click();
    Sauve();
}

void FormOption::VScrollMinute_Change()
{
    TexteMinute.setText(format00(QString::number(VScrollMinute->Value())));
}

void FormOption::Option1_Click(int index)
{
    Option_couleur(index);
    etat_.Config.CouleurChoisie = qint16(index);
    Sauve(etat_.Config, qint16(index));
}

void FormOption::CheckSec_Click()
{
    etat_.Config.AfficheSecondes = quint8(CheckSec->Value());
    etat_.AjusterFenetre = true;
    Sauve();
    CheckPoint->setEnabled(!actif(etat_.Config.AfficheSecondes));
}

void FormOption::CheckPoint_Click()
{
    etat_.Config.ClignotePoints = quint8(CheckPoint->Value());
    Sauve();
}

void FormOption::CheckDessus_Click()
{
    etat_.Config.DessusActif = quint8(CheckDessus->Value());
    ToujoursDessus(&formulaires_.horloge(), actif(etat_.Config.DessusActif));
    Sauve();
}

void FormOption::frameMail_MouseMove()
{
    setSouligne(LabelMail, true);
}

void FormOption::FrameSite_MouseMove()
{
    setSouligne(LabelSite, true);
}

void FormOption::CommandOK_Click()
{
    FormHorloge &horloge = formulaires_.horloge();
    horloge.charger_cfg();
    horloge.setEnabled(true);
    horloge.activateWindow();
    horloge.setFocus();
    // Last: the panel is gone once this returns.
    formulaires_.dechargerOption();
}
