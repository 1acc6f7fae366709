// SPDX-License-Identifier: MIT
#include "clock/Cadran.h"

#include "platform/CasesSurServeur.h"
#include "platform/MemoireLibre.h"
#include "toolkit/Accessibilite.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QStyle>
#include <QVector>

#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {
bool uni(const QBrush &brosse)
{
    return brosse.style() == Qt::SolidPattern && brosse.color().alpha() == 255;
}

/// A character's picture is for one place of the face, to the 64th of a pixel as text is laid.
constexpr qreal Inconnue = -1;

/// Text of printable ASCII without '<' or '&': neither rich text nor right to left.
bool asciiSimple(const QString &texte)
{
    for (const QChar c : texte) {
        if (c.unicode() < 0x20 || c.unicode() >= 0x7f || c == u'<' || c == u'&')
            return false;
    }
    return true;
}

/// Whether two texts are equal, at once when one is a copy of the other (the tick passes the
/// same shared text from the preparation to the label and back).
bool memeTexte(const QString &a, const QString &b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

bool chiffre(QChar c)
{
    return c >= u'0' && c <= u'9';
}

quint64 cleDeCase(QChar c, qreal bordGauche)
{
    return (quint64(c.unicode()) << 32) | quint32(qRound(bordGauche * 64));
}
} // namespace

/// The label that draws the face: it draws each character of its text from pictures rendered
/// once for the current font, size and colours, and repaints only the characters that changed.
/// Its pixels are those the plain label draws: a character whose ink would leave its own cell, a
/// pair that kerns or a character from another font makes the face draw that text whole, as the
/// plain label does. Where the display server keeps pictures (X11), each picture is sent to it
/// once and a changed character is copied there by the server, with nothing painted or sent by
/// the toolkit.
class Cadran::Face : public QLabel
{
public:
    explicit Face(QWidget *parent);

    /// Sets the text as QLabel::setText does, but repaints only the characters that changed when
    /// the others keep their place.
    void setText(const QString &texte);

    /// Cuts, ahead of time, the pictures a coming text lacks, so that showing it draws from
    /// pictures only. Only a text whose characters would stand where the shown one's do.
    void preparerTexte(const QString &texte);
    /// Forgets what was worked out from the label's settings (whether it lays its text in
    /// cells, what the last preparation found), after a change of a setting that places the
    /// text and sends the label no event (alignment, margin, indent).
    void reglagesChanges()
    {
        pret_ = {};
        oublierPlan();
        enCasesMemo_ = -1;
    }
    /// QLabel::setText, the text read as the label's automatic format reads it.
    void poserTexte(const QString &texte);
    /// The text the face shows. A tick the server draws leaves it out of the label, which is
    /// given it only before it lays out or paints text (synchroniser()).
    const QString &texte() const { return texte_; }

    /// Fits the face to its text, as auto-size does. A text whose characters stand where those
    /// of the text last fitted stood, in the same font, has that text's size: it is not measured
    /// again.
    void ajusterTaille();
    /// Fits the face to its text now, or places it, as QWidget::adjustSize() and setGeometry()
    /// do; the face keeps that size until the next fit or placement.
    void adjustSize();
    void placer(const QRect &place);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int largeur) const override;

    /// How many times the face has drawn a whole text to cut character pictures from.
    int rendus() const { return rendus_; }

protected:
    void paintEvent(QPaintEvent *evenement) override;
    void changeEvent(QEvent *evenement) override;
    void resizeEvent(QResizeEvent *evenement) override;
    void moveEvent(QMoveEvent *evenement) override;
    bool event(QEvent *evenement) override;

private:
    /// What the character pictures depend on besides the character.
    struct Cle
    {
        QFont police;
        QRgb chiffres = 0;
        QRgb fond = 0;
        qreal echelle = 0;
        QRect contenu;
        bool actif = true;
        bool operator==(const Cle &autre) const = default;
    };

    /// One character's picture at one place of the face.
    struct Case
    {
        QPixmap image;
        bool fidele = false; // its ink stays in its cell, so the picture can stand for it
    };

    bool atlasAJour();
    QVector<qreal> bords(const QString &texte) const;
    /// Whether the label's settings lay its text in cells (left-aligned, one line, plain, no
    /// decorations or spacing); bordsDe() gives the cells of a text once that is known.
    bool enCases() const;
    bool calculerEnCases() const;
    QVector<qreal> bordsDe(const QString &texte) const;
    qreal avance(QChar c) const;
    bool sansCrenage(QChar gauche, QChar droite) const;
    /// Cuts the pictures the text lacks from a drawing of the whole text; returns whether every
    /// character of the text can be drawn from its picture.
    bool preparer(const QString &texte, const QVector<qreal> &bords);
    /// Whether every character of the text has a faithful picture at its place.
    bool pretes(const QString &texte, const QVector<qreal> &bords) const;
    QRect rectDeCase(const QVector<qreal> &bords, int i) const;
    /// Whether the new text's characters stand where the old one's do, each changed one with a
    /// faithful picture in place of a faithful one; bords gets their cells.
    bool changementsSurPlace(const QString &avant, const QString &apres, QVector<qreal> &bords);
    /// Has the display server copy the changed characters from the pictures it keeps (sending
    /// those it lacks); false when it cannot, and nothing was copied.
    bool copierSurServeur(const QString &avant, const QString &apres, const QVector<qreal> &bords);
    QPoint coinDeCase(const QVector<qreal> &bords, int i) const;
    /// The contents' rectangle and the device pixels per pixel, kept until an event says they
    /// may have changed: a tick asks for them several times.
    const QRect &contenu() const;
    qreal echelle() const;
    void oublierGeometrie();

    /// Gives the label the face's text where a tick left it out.
    void synchroniser() const;
    /// Whether the plan says the new text replaces the shown one in place: it differs from it in
    /// digits only, each changed one with a faithful picture in place of a faithful one.
    bool planCouvre(const QString &avant, const QString &apres) const;
    /// The text was shown in place in these cells, each character from a faithful picture.
    void noterPlan(const QString &texte, const QVector<qreal> &bords);
    void oublierPlan()
    {
        plan_ = {};
        tailleTenue_ = false;
    }
    /// Whether the ten digits have one advance and kern with none of themselves or of the
    /// text's other characters: changing digits then moves no cell.
    bool chiffresTabulaires(const QString &texte) const;

    QString texte_;
    bool labelEnRetard_ = false;
    Cle cle_;
    QHash<quint64, Case> cases_;
    mutable QHash<QChar, qreal> avances_; // in pixels; NaN for a character the font lacks
    mutable QHash<quint32, bool> paires_; // whether two characters side by side do not kern
    /// The same for the first 128 characters, looked up at every tick: the advance (Inconnue
    /// until measured) and the pairs (-1 until measured).
    mutable std::array<qreal, 128> avancesAscii_;
    mutable std::vector<qint8> pairesAscii_;
    /// The cells of a text laid from an origin (empty: the text cannot be drawn cell by cell).
    struct Mesure
    {
        QString texte;
        qreal origine = qQNaN();
        QVector<qreal> bords;
    };
    mutable std::array<Mesure, 2> mesures_;
    mutable int derniereMesure_ = 0;
    mutable QVector<qreal> bordsMemo_;
    /// The label's own settings that place its text and send no change event.
    struct Mise
    {
        QString texte;
        Qt::Alignment alignement;
        bool retourALaLigne = false;
        int retrait = 0;
        Qt::TextFormat format = Qt::AutoText;
        int marge = 0;
        bool operator==(const Mise &autre) const = default;
    };
    Mise mise() const;

    QVector<qreal> bordsAjustes_; // the cells of the text last fitted, empty when unknown
    Mise miseAjustee_;            // the text last fitted and how the label placed it
    QSize tailleAjustee_;
    mutable QSize tailleMemo_;
    mutable QSize tailleMiniMemo_;
    int rendus_ = 0;
    bool dessinEntier_ = false;
    mutable QRect contenu_;
    mutable qreal echelle_ = 0;
    bool cleVerifiee_ = false;     // the key matches the label, checked since the last change event
    mutable int enCasesMemo_ = -1; // enCases(), -1 until worked out
    /// What the last preparation found: the coming text can replace the shown one in place, each
    /// changed character drawn from its picture in place of a faithful one, in these cells. Kept
    /// until the shown text changes or an event says the cells or the pictures may have.
    struct Pret
    {
        QString texte;
        QString montre;
        QVector<qreal> bords;
    };
    Pret pret_;
    /// Where the digits are tabular, the cells of the shown text (empty: no plan) and, for each
    /// cell, the digits that have a faithful picture there (bit d for digit d). A tick that
    /// changes digits only needs nothing else. Pictures are only ever added until they are all
    /// dropped, which drops the plan too; any event that forgets the preparation forgets it.
    struct Plan
    {
        QVector<qreal> bords;
        std::vector<quint16> chiffres;
    };
    Plan plan_;
    bool tailleTenue_ = false; // the text shown by the plan has the size of the text last fitted
    struct Tabulaires
    {
        QString autres; // the text's characters other than digits
        bool oui = false;
    };
    mutable std::optional<Tabulaires> tabulaires_; // for the current font
    /// A text whose every character has a faithful picture in its cell, in these cells. Pictures
    /// are only ever added until they are all dropped: it holds until then.
    struct Complet
    {
        QString texte;
        QVector<qreal> bords;
    };
    Complet complet_;
    CasesSurServeur *serveur_;
};

Cadran::Face::Face(QWidget *parent) : QLabel(parent), serveur_(new CasesSurServeur(this))
{
    avancesAscii_.fill(Inconnue);
    setTextFormat(Qt::PlainText);
}

void Cadran::Face::poserTexte(const QString &texte)
{
    // WORKAROUND: an automatic-format label scans every new text for markup. A text with neither
    // '<' nor '&' can hold none and reads the same as plain text: the label is told so, and only
    // a text that might hold markup is scanned, in the automatic format.
    bool balisable = false;
    for (const QChar c : texte)
        balisable = balisable || c == u'<' || c == u'&';
    const Qt::TextFormat format = balisable ? Qt::AutoText : Qt::PlainText;
    if (format != textFormat()) {
        setTextFormat(format);
        reglagesChanges();
    }
    QLabel::setText(texte);
}

void Cadran::Face::setText(const QString &texte)
{
    const QString avant = texte_;
    if (memeTexte(texte, avant))
        return;
    texte_ = texte;
    // Only a text the plan shows keeps the size fitted, and only until the next fit.
    tailleTenue_ = false;
    if (!isVisible()) {
        poserTexte(texte);
        labelEnRetard_ = false;
        oublierPlan();
        return;
    }
    QVector<qreal> b;
    bool surPlace = false;
    const bool parLePlan = atlasAJour() && planCouvre(avant, texte);
    if (parLePlan) {
        // Most ticks: digits change, and the plan knows their pictures. Neither the label nor the
        // cells nor the pictures are looked at, and the text keeps the size it was fitted to.
        b = plan_.bords;
        surPlace = true;
        labelEnRetard_ = true;
        tailleTenue_ = !bordsAjustes_.isEmpty() && memeTexte(miseAjustee_.texte, avant) &&
                       size() == tailleAjustee_;
        if (tailleTenue_)
            miseAjustee_.texte = texte;
    } else if (!pret_.bords.isEmpty() && memeTexte(pret_.texte, texte) &&
               memeTexte(pret_.montre, avant) && atlasAJour()) {
        // The preparation for this text found it can replace the one shown in place, from
        // pictures it has: the label lays out and paints nothing of it, and gets the text only
        // when it has to.
        b = pret_.bords;
        surPlace = true;
        labelEnRetard_ = true;
    } else {
        // The label would repaint its whole text; the characters that keep their place and their
        // picture need not be drawn again. The new text is in place before any picture of it is
        // cut.
        labelEnRetard_ = true;
        synchroniser();
        surPlace = changementsSurPlace(avant, texte, b);
    }
    pret_ = {};
    if (surPlace) {
        // The plan already knows a text it shows.
        if (!parLePlan)
            noterPlan(texte, b);
        if (copierSurServeur(avant, texte, b))
            return;
        // The pictures hold their cells' background too: at one device pixel a pixel, where
        // cells fall on whole pixels, the next paint need not fill it first.
        if (cle_.echelle == 1)
            setAttribute(Qt::WA_OpaquePaintEvent, true);
        QRegion changee;
        for (qsizetype i = 0; i < texte.size(); ++i) {
            if (avant.at(i) != texte.at(i))
                changee += rectDeCase(b, int(i));
        }
        update(changee);
    } else {
        oublierPlan();
        synchroniser();
        update();
    }
}

bool Cadran::Face::planCouvre(const QString &avant, const QString &apres) const
{
    const qsizetype n = apres.size();
    if (plan_.bords.isEmpty() || avant.size() != n || qsizetype(plan_.chiffres.size()) != n)
        return false;
    const QChar *a = avant.constData();
    const QChar *b = apres.constData();
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] == b[i])
            continue;
        if (!chiffre(a[i]) || !chiffre(b[i]))
            return false;
        const unsigned connus = plan_.chiffres[i];
        if (!(connus & (1u << (a[i].unicode() - u'0'))) ||
            !(connus & (1u << (b[i].unicode() - u'0'))))
            return false;
    }
    return true;
}

void Cadran::Face::noterPlan(const QString &texte, const QVector<qreal> &b)
{
    if (!chiffresTabulaires(texte)) {
        oublierPlan();
        return;
    }
    if (plan_.bords != b || qsizetype(plan_.chiffres.size()) != texte.size()) {
        // A new plan, from the pictures there are.
        plan_.bords = b;
        plan_.chiffres.assign(size_t(texte.size()), 0);
        for (qsizetype i = 0; i < texte.size(); ++i) {
            if (!chiffre(texte.at(i)))
                continue;
            for (char16_t d = 0; d < 10; ++d) {
                const auto image = cases_.constFind(cleDeCase(QChar(u'0' + d), b[i]));
                if (image != cases_.constEnd() && image->fidele)
                    plan_.chiffres[size_t(i)] |= quint16(1u << d);
            }
        }
    }
    // Every character of the text shown has a faithful picture in its cell.
    for (qsizetype i = 0; i < texte.size(); ++i) {
        if (chiffre(texte.at(i)))
            plan_.chiffres[size_t(i)] |= quint16(1u << (texte.at(i).unicode() - u'0'));
    }
}

bool Cadran::Face::chiffresTabulaires(const QString &texte) const
{
    QString autres;
    for (const QChar c : texte) {
        if (!chiffre(c) && !autres.contains(c))
            autres += c;
    }
    if (tabulaires_ && tabulaires_->autres == autres)
        return tabulaires_->oui;
    bool oui = !std::isnan(avance(u'0'));
    for (char16_t d = 1; d < 10 && oui; ++d)
        oui = avance(QChar(u'0' + d)) == avance(u'0');
    const QString tous = QStringLiteral("0123456789") + autres;
    for (const QChar gauche : tous) {
        for (const QChar droite : tous) {
            if (oui && (chiffre(gauche) || chiffre(droite)))
                oui = sansCrenage(gauche, droite);
        }
    }
    tabulaires_ = Tabulaires{autres, oui};
    return oui;
}

void Cadran::Face::synchroniser() const
{
    if (!labelEnRetard_)
        return;
    // What the label holds is no setting of the face: its sizes and pictures ask for it, from
    // their const calls too.
    auto *face = const_cast<Face *>(this);
    face->labelEnRetard_ = false;
    const bool sansMiseAJour = testAttribute(Qt::WA_UpdatesDisabled);
    face->setAttribute(Qt::WA_UpdatesDisabled, true);
    face->poserTexte(texte_);
    face->setAttribute(Qt::WA_UpdatesDisabled, sansMiseAJour);
}

void Cadran::Face::preparerTexte(const QString &texte)
{
    pret_ = {};
    if (!isVisible() || !atlasAJour())
        return;
    // The plan has what showing it takes.
    if (planCouvre(texte_, texte))
        return;
    const QString montre = texte_;
    if (!enCases())
        return;
    const QVector<qreal> b = bordsDe(texte);
    if (b.isEmpty() || b != bordsDe(montre))
        return;
    // The shown text known whole in its pictures, in these cells: a character it has in the same
    // cell has a faithful picture there, and only the changed ones are looked up.
    const bool montreComplet = memeTexte(complet_.texte, montre) && complet_.bords == b;
    bool manque = false;
    bool fideles = true;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        if (montreComplet && texte.at(i) == montre.at(i))
            continue;
        const auto image = cases_.constFind(cleDeCase(texte.at(i), b[i]));
        manque = manque || image == cases_.constEnd();
        fideles = fideles && (image == cases_.constEnd() || image->fidele);
    }
    if (manque) {
        // Drawn with the coming text in the shown one's place, and the shown one put back, with
        // nothing painted on the screen meanwhile.
        labelEnRetard_ = false;
        const bool sansMiseAJour = testAttribute(Qt::WA_UpdatesDisabled);
        setAttribute(Qt::WA_UpdatesDisabled, true);
        poserTexte(texte);
        setAttribute(Qt::WA_UpdatesDisabled, sansMiseAJour);
        fideles = preparer(texte, b);
        setAttribute(Qt::WA_UpdatesDisabled, true);
        poserTexte(montre);
        setAttribute(Qt::WA_UpdatesDisabled, sansMiseAJour);
    }
    // The tick that shows the text then checks nothing again: what changementsSurPlace() asks.
    if (!fideles)
        return;
    for (qsizetype i = 0; i < texte.size() && !montreComplet; ++i) {
        if (texte.at(i) == montre.at(i))
            continue;
        const auto ancienne = cases_.constFind(cleDeCase(montre.at(i), b[i]));
        if (ancienne == cases_.constEnd() || !ancienne->fidele)
            return;
    }
    pret_ = {texte, montre, b};
    complet_ = {texte, b};
}

bool Cadran::Face::changementsSurPlace(const QString &avant, const QString &apres,
                                       QVector<qreal> &bordsAvant)
{
    if (avant.size() != apres.size() || !atlasAJour())
        return false;
    if (!enCases())
        return false;
    bordsAvant = bordsDe(avant);
    if (bordsAvant.isEmpty() || bordsDe(apres) != bordsAvant || !preparer(apres, bordsAvant))
        return false;
    for (qsizetype i = 0; i < apres.size(); ++i) {
        if (avant.at(i) == apres.at(i))
            continue;
        // The old character was drawn from its picture and its ink stayed in its cell: nothing
        // outside the cell changes.
        const auto ancienne = cases_.constFind(cleDeCase(avant.at(i), bordsAvant[i]));
        if (ancienne == cases_.constEnd() || !ancienne->fidele)
            return false;
    }
    return true;
}

bool Cadran::Face::copierSurServeur(const QString &avant, const QString &apres,
                                    const QVector<qreal> &b)
{
    if (!updatesEnabled() || !serveur_->disponible())
        return false;
    // The server is given every picture it lacks before it copies any: all the changed
    // characters are copied, or none.
    for (qsizetype i = 0; i < apres.size(); ++i) {
        if (avant.at(i) == apres.at(i))
            continue;
        const quint64 cle = cleDeCase(apres.at(i), b[i]);
        if (!serveur_->contient(cle) && !serveur_->deposer(cle, cases_.value(cle).image.toImage()))
            return false;
    }
    for (qsizetype i = 0; i < apres.size(); ++i) {
        if (avant.at(i) == apres.at(i))
            continue;
        serveur_->copier(cleDeCase(apres.at(i), b[i]), coinDeCase(b, int(i)), cle_.echelle);
    }
    serveur_->envoyer();
    return true;
}

QPoint Cadran::Face::coinDeCase(const QVector<qreal> &b, int i) const
{
    // Where paintEvent() lays the picture, in device pixels.
    const qreal e = cle_.echelle;
    return {int(std::floor(b[i] * e)), qRound(cle_.contenu.top() * e)};
}

void Cadran::Face::adjustSize()
{
    // WORKAROUND: a label whose text changes asks its parent to lay out again, by a posted
    // event that costs the event loop a second pass at every tick, unless its size is fixed.
    // Nothing lays the face out: its size is that of its text, fixed at each fit.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // WORKAROUND: a label's size hint is never less than its minimum size, and it keeps the
    // hint it last worked out: one worked out while the face was fixed (the window's size event
    // that steps the font asks for it at once) holds the old size, and a face whose font shrank
    // would keep it. The hint is worked out again now that nothing bounds it.
    QEvent hintPerime(QEvent::ContentsRectChange);
    QLabel::changeEvent(&hintPerime);
    tailleMemo_ = QSize();
    bordsMemo_.clear();
    synchroniser();
    QLabel::adjustSize();
    setFixedSize(size());
}

void Cadran::Face::placer(const QRect &place)
{
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setGeometry(place);
    setFixedSize(size());
}

void Cadran::Face::ajusterTaille()
{
    // The text last fitted, placed as it was: its cells are those fitted unless an event said
    // the font, the contents or the style changed, which forgets them. Ticks that show the same
    // text (seconds hidden) end here without measuring it again.
    if (tailleTenue_) {
        tailleTenue_ = false;
        return;
    }
    const Mise m = mise();
    if (!bordsAjustes_.isEmpty() && m == miseAjustee_ && size() == tailleAjustee_)
        return;
    const QVector<qreal> b = bords(m.texte);
    if (!b.isEmpty() && b == bordsAjustes_ && size() == tailleAjustee_) {
        miseAjustee_ = m;
        return;
    }
    adjustSize();
    bordsAjustes_ = b;
    miseAjustee_ = m;
    tailleAjustee_ = size();
}

Cadran::Face::Mise Cadran::Face::mise() const
{
    return {texte_, alignment(), wordWrap(), indent(), textFormat(), margin()};
}

QSize Cadran::Face::sizeHint() const
{
    // The text's size depends on its characters' advances only: a text whose cells stand where
    // the last measured one's did has its size.
    const QVector<qreal> b = bords(texte_);
    if (b.isEmpty() || b != bordsMemo_ || !tailleMemo_.isValid()) {
        synchroniser();
        tailleMemo_ = QLabel::sizeHint();
        tailleMiniMemo_ = QLabel::minimumSizeHint();
        bordsMemo_ = b;
    }
    return tailleMemo_;
}

QSize Cadran::Face::minimumSizeHint() const
{
    sizeHint();
    return tailleMiniMemo_;
}

int Cadran::Face::heightForWidth(int largeur) const
{
    synchroniser();
    return QLabel::heightForWidth(largeur);
}

void Cadran::Face::changeEvent(QEvent *evenement)
{
    switch (evenement->type()) {
    case QEvent::FontChange:
        avances_.clear();
        paires_.clear();
        avancesAscii_.fill(Inconnue);
        pairesAscii_.clear();
        mesures_ = {};
        tabulaires_.reset();
        [[fallthrough]];
    case QEvent::ContentsRectChange:
    case QEvent::StyleChange:
        oublierGeometrie();
        tailleMemo_ = QSize();
        bordsMemo_.clear();
        bordsAjustes_.clear();
        break;
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
        cleVerifiee_ = false;
        pret_ = {};
        oublierPlan();
        break;
    default:
        break;
    }
    QLabel::changeEvent(evenement);
}

const QRect &Cadran::Face::contenu() const
{
    if (!contenu_.isValid())
        contenu_ = contentsRect();
    return contenu_;
}

qreal Cadran::Face::echelle() const
{
    if (echelle_ == 0)
        echelle_ = devicePixelRatioF();
    return echelle_;
}

void Cadran::Face::oublierGeometrie()
{
    contenu_ = QRect();
    echelle_ = 0;
    cleVerifiee_ = false;
    pret_ = {};
    oublierPlan();
    enCasesMemo_ = -1;
}

bool Cadran::Face::event(QEvent *evenement)
{
    // Another screen, or the window shown again, may have another density.
    if (evenement->type() == QEvent::ScreenChangeInternal || evenement->type() == QEvent::Show)
        oublierGeometrie();
    return QLabel::event(evenement);
}

void Cadran::Face::moveEvent(QMoveEvent *evenement)
{
    oublierGeometrie();
    QLabel::moveEvent(evenement);
}

void Cadran::Face::resizeEvent(QResizeEvent *evenement)
{
    oublierGeometrie();
    // The pictures the server keeps go with any change of the face's size; the next change of
    // a character sends those it needs again.
    serveur_->vider();
    QLabel::resizeEvent(evenement);
}

qreal Cadran::Face::avance(QChar c) const
{
    const bool ascii = c.unicode() < avancesAscii_.size();
    if (ascii && avancesAscii_[c.unicode()] != Inconnue)
        return avancesAscii_[c.unicode()];
    auto trouvee = avances_.constFind(c);
    if (trouvee == avances_.constEnd()) {
        const QFontMetricsF mesure(font(), this);
        const bool dessinable = c.isPrint() && !c.isSurrogate() && c != u'&' && mesure.inFont(c);
        trouvee = avances_.insert(c, dessinable ? mesure.horizontalAdvance(c) : qQNaN());
    }
    if (ascii)
        avancesAscii_[c.unicode()] = *trouvee;
    return *trouvee;
}

bool Cadran::Face::sansCrenage(QChar gauche, QChar droite) const
{
    qint8 *ascii = nullptr;
    if (gauche.unicode() < 128 && droite.unicode() < 128) {
        if (pairesAscii_.empty())
            pairesAscii_.assign(128 * 128, -1);
        ascii = &pairesAscii_[gauche.unicode() * 128 + droite.unicode()];
        if (*ascii >= 0)
            return *ascii == 1;
    }
    const quint32 paire = (quint32(gauche.unicode()) << 16) | droite.unicode();
    auto trouvee = paires_.constFind(paire);
    if (trouvee == paires_.constEnd()) {
        const QFontMetricsF mesure(font(), this);
        const qreal ensemble = mesure.horizontalAdvance(QString(gauche) + droite);
        trouvee = paires_.insert(paire, ensemble == avance(gauche) + avance(droite));
    }
    if (ascii)
        *ascii = *trouvee ? 1 : 0;
    return *trouvee;
}

QVector<qreal> Cadran::Face::bords(const QString &texte) const
{
    return enCases() ? bordsDe(texte) : QVector<qreal>();
}

bool Cadran::Face::enCases() const
{
    // Asked several times a tick: kept until an event or one of the face's setters says the
    // label's settings may have changed.
    if (enCasesMemo_ < 0)
        enCasesMemo_ = calculerEnCases() ? 1 : 0;
    return enCasesMemo_ == 1;
}

bool Cadran::Face::calculerEnCases() const
{
    const QFont &police = font();
    const Qt::Alignment horizontal = QStyle::visualAlignment(Qt::LeftToRight, alignment()) &
                                     ~Qt::AlignAbsolute & Qt::AlignHorizontal_Mask;
    return horizontal == Qt::AlignLeft && !wordWrap() && indent() <= 0 &&
           textFormat() != Qt::RichText && !police.underline() && !police.strikeOut() &&
           !police.overline() && police.letterSpacing() == 0 && police.wordSpacing() == 0;
}

QVector<qreal> Cadran::Face::bordsDe(const QString &texte) const
{
    if (texte.isEmpty())
        return {};
    // A tick measures the text it replaces and the new one several times: the last two are kept.
    const qreal origine = contenu().left() + margin();
    for (const Mesure &m : mesures_) {
        if (m.origine == origine && memeTexte(m.texte, texte))
            return m.bords;
    }
    Mesure &mesure = mesures_[derniereMesure_ = 1 - derniereMesure_];
    // The next second's text mostly differs from the last one measured by a digit or two of the
    // same advance, next to which nothing kerns: its cells are then that text's.
    const Mesure &derniere = mesures_[1 - derniereMesure_];
    if (derniere.origine == origine && !derniere.bords.isEmpty() &&
        derniere.texte.size() == texte.size() && asciiSimple(texte)) {
        bool memes = true;
        const qsizetype n = texte.size();
        for (qsizetype i = 0; i < n && memes; ++i) {
            const QChar c = texte.at(i);
            if (c == derniere.texte.at(i))
                continue;
            memes = avance(c) == avance(derniere.texte.at(i)) &&
                    (i == 0 || sansCrenage(texte.at(i - 1), c)) &&
                    (i + 1 == n || sansCrenage(c, texte.at(i + 1)));
        }
        if (memes) {
            mesure = Mesure{texte, origine, derniere.bords};
            return mesure.bords;
        }
    }
    mesure = Mesure{texte, origine, {}};
    if (!asciiSimple(texte) && (Qt::mightBeRichText(texte) || texte.isRightToLeft()))
        return {};
    QVector<qreal> resultat(texte.size() + 1);
    qreal *bord = resultat.data();
    qreal x = origine;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const qreal a = avance(texte.at(i));
        if (std::isnan(a) || (i > 0 && !sansCrenage(texte.at(i - 1), texte.at(i))))
            return {};
        bord[i] = x;
        x += a;
    }
    bord[texte.size()] = x;
    mesure.bords = resultat;
    return resultat;
}

QRect Cadran::Face::rectDeCase(const QVector<qreal> &b, int i) const
{
    // The key holds the contents' top and height the pictures were cut for.
    const qreal e = cle_.echelle;
    const QRect &contenu = cle_.contenu;
    const qreal gauche = std::floor(b[i] * e) / e;
    const qreal droite = std::floor(b[i + 1] * e) / e;
    return QRectF(gauche, contenu.top(), droite - gauche, contenu.height()).toAlignedRect();
}

bool Cadran::Face::atlasAJour()
{
    // Asked twice a tick: once checked, the key holds until an event says what it depends on may
    // have changed (the font, the colours, the enabled state, the style, the geometry). Whether
    // the face fills its background sends no event to the label: it is asked every time.
    if (cleVerifiee_)
        return parentWidget()->autoFillBackground();
    const QPalette &couleurs = palette();
    const QBrush &chiffres = couleurs.brush(foregroundRole());
    const QBrush &fond = couleurs.brush(backgroundRole());
    // The face fills its background (the label that draws it is the face's own, and fills
    // nothing of itself): the pictures, which hold their cells' background, stand for it.
    if (!parentWidget()->autoFillBackground() || !uni(chiffres) || !uni(fond))
        return false;
    // The text lies on the left: the width of the face moves no picture, its height does.
    const QRect &contenu = this->contenu();
    const QRgb rgbChiffres = chiffres.color().rgb();
    const QRgb rgbFond = fond.color().rgb();
    const qreal e = echelle();
    const bool actif = isEnabled();
    cleVerifiee_ = true;
    if (cle_.chiffres == rgbChiffres && cle_.fond == rgbFond && cle_.echelle == e &&
        cle_.actif == actif && cle_.contenu.topLeft() == contenu.topLeft() &&
        cle_.contenu.height() == contenu.height() && cle_.police == font())
        return true;
    Cle cle{font(), rgbChiffres, rgbFond, e, QRect(contenu.topLeft(), QSize(0, contenu.height())),
            actif};
    if (!(cle == cle_)) {
        cases_.clear();
        complet_ = {};
        serveur_->vider();
        pret_ = {};
        oublierPlan();
        cle_ = cle;
    }
    return true;
}

bool Cadran::Face::preparer(const QString &texte, const QVector<qreal> &b)
{
    QRegion manquantes;
    bool fidele = true;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const auto image = cases_.constFind(cleDeCase(texte.at(i), b[i]));
        if (image == cases_.constEnd())
            manquantes += rectDeCase(b, int(i));
        fidele = fidele && (image == cases_.constEnd() || image->fidele);
    }
    if (manquantes.isEmpty())
        return fidele;

    // The whole text drawn as the plain label draws it, at the same place: the rasteriser's
    // pixels depend on where a glyph lies, so each picture is cut from there and serves only
    // there. Only the cells that lack a picture are painted: the clip leaves their pixels as
    // they are and spares drawing the others.
    // The drawing lives only as long as the cutting: its pages go back to the system after it,
    // so that the heap does not grow by a face's worth at each new character.
    const qreal e = cle_.echelle;
    QImage entier = MemoireLibre::imageAPart(QSize(width(), height()) * e, QImage::Format_RGB32);
    entier.setDevicePixelRatio(e);
    dessinEntier_ = true;
    const bool sansFond = testAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    render(&entier, manquantes.boundingRect().topLeft(), manquantes, QWidget::DrawWindowBackground);
    setAttribute(Qt::WA_OpaquePaintEvent, sansFond);
    dessinEntier_ = false;
    ++rendus_;

    const QFontMetricsF mesure(font(), this);
    fidele = true;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const quint64 cle = cleDeCase(texte.at(i), b[i]);
        if (cases_.contains(cle)) {
            fidele = fidele && cases_.value(cle).fidele;
            continue;
        }
        // Its ink, with a device pixel of antialiasing on each side, must stay in its cell (a
        // space has none).
        const QRectF encre = mesure.boundingRect(texte.at(i)).translated(b[i], 0);
        const QRect cellule = rectDeCase(b, int(i));
        const qreal gauche = std::floor(b[i] * e) / e;
        const qreal droite = std::floor(b[i + 1] * e) / e;
        const bool dedans =
            encre.isEmpty() || (encre.left() - 1 / e >= gauche && encre.right() + 1 / e <= droite);
        QImage morceau = entier.copy(QRectF(QPointF(gauche, cellule.top()) * e,
                                            QSizeF(droite - gauche, cellule.height()) * e)
                                         .toRect());
        morceau.setDevicePixelRatio(e);
        if (dedans && serveur_->disponible())
            serveur_->deposer(cle, morceau);
        cases_.insert(cle, Case{QPixmap::fromImage(std::move(morceau)), dedans});
        fidele = fidele && dedans;
    }
    return fidele;
}

bool Cadran::Face::pretes(const QString &texte, const QVector<qreal> &b) const
{
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const auto image = cases_.constFind(cleDeCase(texte.at(i), b[i]));
        if (image == cases_.constEnd() || !image->fidele)
            return false;
    }
    return true;
}

void Cadran::Face::paintEvent(QPaintEvent *evenement)
{
    serveur_->repeinte(evenement->region());
    // Pictures are cut outside paint events only (a widget cannot draw itself while it paints):
    // a text whose pictures are not all there yet is drawn whole.
    const bool sansFond = testAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    const QString texte = texte_;
    const QVector<qreal> b = !dessinEntier_ && atlasAJour() ? bords(texte) : QVector<qreal>();
    QPainter p(this);
    QRegion reste = evenement->region();
    const bool images = !b.isEmpty() && pretes(texte, b);
    if (images) {
        const qreal e = cle_.echelle;
        for (qsizetype i = 0; i < texte.size(); ++i) {
            const QRect cellule = rectDeCase(b, int(i));
            if (!evenement->rect().intersects(cellule))
                continue;
            p.drawPixmap(QPointF(std::floor(b[i] * e) / e, cle_.contenu.top()),
                         cases_.value(cleDeCase(texte.at(i), b[i])).image);
            reste -= cellule;
        }
    }
    // Nothing filled an opaque paint's area first: what no picture covers (another update joined
    // the cells' own, or the text is drawn whole) gets its background here.
    if (sansFond) {
        for (const QRect &r : reste)
            p.fillRect(r, palette().brush(backgroundRole()));
    }
    if (images)
        return;
    p.end();
    synchroniser();
    QLabel::paintEvent(evenement);
}

Cadran::Cadran(QWidget *parent) : Cliquable<QWidget>(parent), face_(new Face(this))
{
    Accessibilite::setEtiquette(this);
    // The label only draws: the face takes the pointer, the focus and the tool tip.
    face_->setAttribute(Qt::WA_TransparentForMouseEvents);
    face_->setFocusPolicy(Qt::NoFocus);
    // WORKAROUND: QLabel::setText builds and sends a name-change event to assistive technologies
    // at every change of a label that has no accessible name of its own, whether any listens or
    // not. The label that draws is no part of the accessible tree (the face stands for it and
    // says its text): a name of its own spares each tick that event.
    face_->setAccessibleName(QStringLiteral("Cadran"));
}

Cadran::~Cadran() = default;

QString Cadran::text() const
{
    return face_->texte();
}

void Cadran::setText(const QString &texte)
{
    if (texte == face_->texte())
        return;
    face_->setText(texte);
    // Building the event costs as much as the server's copy of a character: it is built only
    // when someone listens.
    if (QAccessible::isActive() && accessibleName().isEmpty()) {
        QAccessibleEvent evenement(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&evenement);
    }
}

Qt::Alignment Cadran::alignment() const
{
    return face_->alignment();
}

void Cadran::setAlignment(Qt::Alignment alignement)
{
    face_->setAlignment(alignement);
    face_->reglagesChanges();
}

void Cadran::setMargin(int marge)
{
    face_->setMargin(marge);
    face_->reglagesChanges();
    updateGeometry();
}

void Cadran::setIndent(int retrait)
{
    face_->setIndent(retrait);
    face_->reglagesChanges();
    updateGeometry();
}

void Cadran::setFrameStyle(int style)
{
    face_->setFrameStyle(style);
    face_->reglagesChanges();
    updateGeometry();
}

void Cadran::setLineWidth(int largeur)
{
    face_->setLineWidth(largeur);
    face_->reglagesChanges();
    updateGeometry();
}

void Cadran::preparerTexte(const QString &texte)
{
    face_->preparerTexte(texte);
}

void Cadran::ajusterTaille()
{
    face_->ajusterTaille();
    // Most ticks leave the label's size as it was: the face's is then its own already.
    if (face_->size() == faceAjustee_ && size() == ajustee_)
        return;
    resize(face_->size() + bords());
    faceAjustee_ = face_->size();
    ajustee_ = size();
}

QSize Cadran::sizeHint() const
{
    return face_->sizeHint() + bords();
}

QSize Cadran::minimumSizeHint() const
{
    return face_->minimumSizeHint() + bords();
}

int Cadran::rendus() const
{
    return face_->rendus();
}

void Cadran::resizeEvent(QResizeEvent *evenement)
{
    QWidget::resizeEvent(evenement);
    face_->placer(contentsRect());
}

void Cadran::changeEvent(QEvent *evenement)
{
    if (evenement->type() == QEvent::ContentsRectChange) {
        face_->placer(contentsRect());
        faceAjustee_ = QSize();
    }
    QWidget::changeEvent(evenement);
}
