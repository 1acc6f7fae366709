// SPDX-License-Identifier: MIT
#include "settings/CodecConfig.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

class Lecteur
{
public:
    /// coupe: data is only the beginning of a longer file, so a field that runs up to its end
    /// may be the beginning of a longer one.
    Lecteur(QByteArrayView data, bool coupe) : data_(data), coupe_(coupe) {}

    bool fin() const { return pos_ >= data_.size(); }

    /// Skips the blank lines between records.
    void sauterLignesVides()
    {
        while (!fin() &&
               (courant() == '\r' || courant() == '\n' || courant() == ' ' || courant() == '\t'))
            ++pos_;
    }

    template <typename Entier> bool entier(Entier &cible)
    {
        QByteArrayView brut;
        if (!champ(brut))
            return false;
        long long valeur = 0;
        const char *debut = brut.data();
        const char *finChamp = brut.data() + brut.size();
        const auto [ptr, erreur] = std::from_chars(debut, finChamp, valeur);
        if (brut.isEmpty() || erreur != std::errc() || ptr != finChamp)
            return false;
        if (valeur < std::numeric_limits<Entier>::min() ||
            valeur > std::numeric_limits<Entier>::max())
            return false;
        cible = static_cast<Entier>(valeur);
        return true;
    }

    bool reelOptionnel(std::optional<float> &cible)
    {
        QByteArrayView brut;
        if (!champ(brut))
            return false;
        if (brut.isEmpty()) {
            // Only a comma after it makes an empty field of it; a record that stops here has
            // no field 3 at all.
            if (fin() || courant() != ',')
                return false;
            cible.reset();
            return true;
        }
        double valeur = 0;
        const char *finChamp = brut.data() + brut.size();
        const auto [ptr, erreur] = std::from_chars(brut.data(), finChamp, valeur);
        if (erreur != std::errc() || ptr != finChamp || !std::isfinite(valeur) ||
            std::fabs(valeur) > std::numeric_limits<float>::max())
            return false;
        cible = static_cast<float>(valeur);
        return true;
    }

    bool texte(QString &cible)
    {
        sauterEspaces();
        if (fin() || courant() != '"')
            return false;
        const qsizetype debut = ++pos_;
        while (!fin() && courant() != '"')
            ++pos_;
        if (fin())
            return false;
        const QByteArrayView contenu = data_.sliced(debut, pos_ - debut);
        ++pos_;
        sauterEspaces();
        if (!finDeChamp())
            return false;
        cible = QString::fromLatin1(contenu.data(), contenu.size());
        return true;
    }

    /// Consumes the comma after a field; false when the record ends there instead.
    bool virgule()
    {
        if (fin() || courant() != ',')
            return false;
        ++pos_;
        return true;
    }

    /// Consumes the line end after the last field: CR LF, LF alone, or the end of the data.
    bool finDeLigne()
    {
        if (fin())
            return true;
        if (courant() == '\r')
            ++pos_;
        if (!fin() && courant() == '\n') {
            ++pos_;
            return true;
        }
        return fin();
    }

private:
    char courant() const { return data_.at(pos_); }

    void sauterEspaces()
    {
        while (!fin() && (courant() == ' ' || courant() == '\t'))
            ++pos_;
    }

    bool finDeChamp() const
    {
        return fin() || courant() == ',' || courant() == '\r' || courant() == '\n';
    }

    /// An unquoted field, up to the next comma or line end, without surrounding blanks. False
    /// when the data is cut and the field runs up to the cut.
    bool champ(QByteArrayView &brut)
    {
        const qsizetype debut = pos_;
        while (!finDeChamp())
            ++pos_;
        brut = data_.sliced(debut, pos_ - debut).trimmed();
        return !(coupe_ && fin());
    }

    QByteArrayView data_;
    bool coupe_;
    qsizetype pos_ = 0;
};

bool lireRecord(Lecteur &l, ConfigHorloge &rec)
{
    // Each field is stored as soon as it is read; a failure leaves the rest as they were.
    // clang-format off
    return l.entier(rec.CouleurChoisie) && l.virgule()
        && l.entier(rec.TaillePolice) && l.virgule()
        && l.reelOptionnel(rec.PositionGauche) && l.virgule()
        && l.entier(rec.PositionHaut) && l.virgule()
        && l.entier(rec.AfficheSecondes) && l.virgule()
        && l.texte(rec.HeureAlarme1) && l.virgule()
        && l.texte(rec.MinuteAlarme1) && l.virgule()
        && l.entier(rec.AlarmeActive1) && l.virgule()
        && l.entier(rec.ClignotePoints) && l.virgule()
        && l.entier(rec.DessusActif) && l.finDeLigne();
    // clang-format on
}

} // namespace

QString CodecConfig::texteEcrit(const QString &texte)
{
    QString propre;
    for (const QChar c : texte) {
        if (c != u'"' && c != u'\r' && c != u'\n' && c.unicode() <= 0xFF)
            propre += c;
    }
    return propre;
}

QByteArray CodecConfig::reel(float valeur)
{
    if (valeur == 0.0f) // no "-0"
        valeur = 0.0f;
    // A whole value below 2^24 (a position in twips, as the clock writes it) is its own shortest
    // form: written as an integer, the same text, without the general conversion below, whose
    // library code (about 128 kB of it) would otherwise come into the clock's memory at its first
    // save, often the one the alarm's OK makes.
    if (std::fabs(valeur) < 16777216.0f && valeur == std::trunc(valeur))
        return QByteArray::number(qint32(valeur));
    char tampon[64];
    const auto [fin, erreur] =
        std::to_chars(tampon, tampon + sizeof tampon, valeur, std::chars_format::fixed);
    if (erreur != std::errc())
        return "0";
    return QByteArray(tampon, fin - tampon);
}

QByteArray CodecConfig::ecrire(const ConfigHorloge &rec, qint16 couleur)
{
    QByteArray ligne;
    ligne += QByteArray::number(couleur) + ',';
    ligne += QByteArray::number(rec.TaillePolice) + ',';
    if (rec.PositionGauche)
        ligne += reel(*rec.PositionGauche);
    ligne += ',';
    ligne += QByteArray::number(rec.PositionHaut) + ',';
    ligne += QByteArray::number(rec.AfficheSecondes) + ',';
    ligne += '"' + texteEcrit(rec.HeureAlarme1).toLatin1() + "\",";
    ligne += '"' + texteEcrit(rec.MinuteAlarme1).toLatin1() + "\",";
    ligne += QByteArray::number(rec.AlarmeActive1) + ',';
    ligne += QByteArray::number(rec.ClignotePoints) + ',';
    ligne += QByteArray::number(rec.DessusActif) + "\r\n";
    return ligne;
}

QByteArray CodecConfig::recouvrant(const QByteArray &ligne, qsizetype taille)
{
    return ligne + QByteArray(qMax<qsizetype>(0, taille - ligne.size()), Bourrage);
}

bool CodecConfig::lire(QByteArrayView data, ConfigHorloge &rec, bool coupe)
{
    // A text editor may have saved the file with a UTF-8 byte-order mark before the record.
    if (data.startsWith(QByteArrayView("\xEF\xBB\xBF")))
        data = data.sliced(3);
    Lecteur l(data, coupe);
    for (l.sauterLignesVides(); !l.fin(); l.sauterLignesVides()) {
        if (!lireRecord(l, rec))
            return false;
    }
    return !coupe;
}
