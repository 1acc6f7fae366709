// SPDX-License-Identifier: MIT
// libFuzzer target of the settings file's reader. Whatever the bytes, the reader neither crashes
// nor reads out of bounds; what it read writes and reads back to the same record and the same
// bytes; and when the bytes are a file that reads whole, every state an in-place rewrite passes
// through reads as that file or as the new record.
#include "settings/CodecConfig.h"
#include "settings/FichierConfig.h"

#include <cstdint>
#include <cstdlib>

namespace {
void verifier(bool condition)
{
    if (!condition)
        std::abort();
}

ConfigHorloge relire(QByteArrayView octets, bool &complet)
{
    ConfigHorloge rec;
    complet = CodecConfig::lire(octets, rec);
    return rec;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t taille)
{
    const QByteArrayView ancien(reinterpret_cast<const char *>(data), qsizetype(taille));
    bool complet = false;
    const ConfigHorloge lu = relire(ancien, complet);

    // Only the beginning of a longer file never reads whole.
    ConfigHorloge debut;
    verifier(!CodecConfig::lire(ancien, debut, true));

    // Read, write, read again: the same record (texts as the writer keeps them), and the same
    // bytes when written again.
    const QByteArray ecrit = CodecConfig::ecrire(lu, lu.CouleurChoisie);
    bool reluComplet = false;
    const ConfigHorloge relu = relire(ecrit, reluComplet);
    ConfigHorloge attendu = lu;
    attendu.HeureAlarme1 = CodecConfig::texteEcrit(lu.HeureAlarme1);
    attendu.MinuteAlarme1 = CodecConfig::texteEcrit(lu.MinuteAlarme1);
    verifier(reluComplet && relu == attendu);
    verifier(CodecConfig::ecrire(relu, relu.CouleurChoisie) == ecrit);

    if (!complet || qint64(taille) > FichierConfig::TailleMaximale / 2)
        return 0;
    // A new record, shorter or longer than the old file by the first byte's choice.
    ConfigHorloge nouveau = attendu;
    nouveau.HeureAlarme1 = QString(taille > 0 ? data[0] % 64 : 3, u'7');
    nouveau.TaillePolice = qint16(nouveau.TaillePolice ^ 1);
    const QByteArray ligne = CodecConfig::ecrire(nouveau, nouveau.CouleurChoisie);

    // The old file lengthened with padding up to the new record's length still reads as before.
    const QByteArray allonge = CodecConfig::recouvrant(ancien.toByteArray(), ligne.size());
    bool allongeComplet = false;
    verifier(relire(allonge, allongeComplet) == lu && allongeComplet);

    // The new record padded over the whole old file reads as the new record alone.
    const QByteArray recouvert = CodecConfig::recouvrant(ligne, qMax(ancien.size(), ligne.size()));
    bool recouvertComplet = false;
    verifier(relire(recouvert, recouvertComplet) == nouveau && recouvertComplet);
    return 0;
}
