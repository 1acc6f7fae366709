// SPDX-License-Identifier: MIT
#include "Fixture.h"

#include "settings/CodecConfig.h"
#include "settings/FichierConfig.h"

#include <QTest>

#include <csignal>
#include <sys/resource.h>

Q_DECLARE_METATYPE(ConfigHorloge)
Q_DECLARE_METATYPE(FichierConfig::Lecture)

namespace {
const QByteArray LigneTypique = "1,48,1200,600,0,\"07\",\"30\",1,1,0\r\n";

ConfigHorloge typique()
{
    ConfigHorloge r;
    CodecConfig::lire(LigneTypique, r);
    return r;
}

ConfigHorloge avant()
{
    ConfigHorloge r;
    r.TaillePolice = 20;
    r.HeureAlarme1 = QStringLiteral("11");
    r.MinuteAlarme1 = QStringLiteral("22");
    return r;
}

/// Files other than config.cfg in the working folder: a save must leave none behind.
QStringList autresFichiers()
{
    QStringList noms = QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    noms.removeAll(QStringLiteral("config.cfg"));
    return noms;
}

/// Caps the size of any file this process writes, as a full disk would; root meets this limit
/// too, where it passes every permission check.
class DisquePlein
{
public:
    explicit DisquePlein(rlim_t octets)
    {
        getrlimit(RLIMIT_FSIZE, &ancienne_);
        ancienSignal_ = std::signal(SIGXFSZ, SIG_IGN); // the write fails instead
        rlimit limite = ancienne_;
        limite.rlim_cur = octets;
        ok_ = setrlimit(RLIMIT_FSIZE, &limite) == 0;
    }
    ~DisquePlein()
    {
        setrlimit(RLIMIT_FSIZE, &ancienne_);
        std::signal(SIGXFSZ, ancienSignal_);
    }
    bool ok() const { return ok_; }

private:
    rlimit ancienne_{};
    void (*ancienSignal_)(int) = nullptr;
    bool ok_ = false;
};
} // namespace

class TestFichier : public QObject
{
    Q_OBJECT
private slots:
    void lecture_data();
    void lecture();
    void sauveRemplaceLeFichier_data();
    void sauveRemplaceLeFichier();
    void sauveEchoueeGardeLAncienRecord();
    void sauveSurUnDossier();
};

void TestFichier::lecture_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<FichierConfig::Lecture>("lecture");
    QTest::addColumn<ConfigHorloge>("attendu");

    using L = FichierConfig::Lecture;
    const qsizetype borne = FichierConfig::TailleMaximale;
    QTest::newRow("no file leaves the record") << false << QByteArray() << L::Absent << avant();
    QTest::newRow("empty file leaves the record") << true << QByteArray() << L::Complete << avant();
    QTest::newRow("typical record") << true << LigneTypique << L::Complete << typique();
    QTest::newRow("record padded to the bound")
        << true << LigneTypique + QByteArray(borne - LigneTypique.size(), '\n') << L::Complete
        << typique();
    QTest::newRow("one byte beyond the bound fails")
        << true << LigneTypique + QByteArray(borne + 1 - LigneTypique.size(), '\n') << L::Echec
        << typique();
    QTest::newRow("record beyond the bound is not read")
        << true << QByteArray(borne, '\n') + LigneTypique << L::Echec << avant();
    QTest::newRow("5 MB file fails")
        << true << LigneTypique + QByteArray(5 * 1024 * 1024, '\n') << L::Echec << typique();
    QTest::newRow("damaged record") << true << QByteArray("1,48,x") << L::Echec << [] {
        ConfigHorloge r = avant();
        r.CouleurChoisie = 1;
        r.TaillePolice = 48;
        return r;
    }();
}

void TestFichier::lecture()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, contenu);
    QFETCH(FichierConfig::Lecture, lecture);
    QFETCH(ConfigHorloge, attendu);

    Bac bac;
    if (present)
        Bac::ecrireConfig(contenu);
    ConfigHorloge rec = avant();
    QCOMPARE(FichierConfig::lire(rec), lecture);
    QVERIFY(rec == attendu);
}

void TestFichier::sauveRemplaceLeFichier_data()
{
    QTest::addColumn<QByteArray>("ancien");
    QTest::newRow("no file yet") << QByteArray();
    QTest::newRow("older record") << QByteArray("0,0,,0,0,\"00\",\"00\",0,0,0\r\n");
    QTest::newRow("longer damaged file") << QByteArray(4096, 'x');
}

void TestFichier::sauveRemplaceLeFichier()
{
    QFETCH(QByteArray, ancien);
    Bac bac;
    if (!ancien.isEmpty())
        Bac::ecrireConfig(ancien);

    QVERIFY(FichierConfig::Sauve(typique(), 1));

    QCOMPARE(Bac::lireConfig(), LigneTypique);
    QCOMPARE(autresFichiers(), QStringList());
}

void TestFichier::sauveEchoueeGardeLAncienRecord()
{
    Bac bac;
    const QByteArray ancien = "0,0,,0,0,\"00\",\"00\",0,0,0\r\n";
    Bac::ecrireConfig(ancien);
    ConfigHorloge rec = typique();
    rec.HeureAlarme1 = QString(40, u'7'); // longer than the old record
    bool ok = true;
    {
        DisquePlein plein(quint64(ancien.size()));
        QVERIFY(plein.ok());
        ok = FichierConfig::Sauve(rec, 1);
    }
    QCOMPARE(Bac::lireConfig(), ancien);
    QVERIFY(!ok);
    QCOMPARE(autresFichiers(), QStringList());
}

void TestFichier::sauveSurUnDossier()
{
    Bac bac;
    QVERIFY(QDir().mkdir(QStringLiteral("config.cfg")));
    QVERIFY(!FichierConfig::Sauve(typique(), 1));
    QVERIFY(QFileInfo(QStringLiteral("config.cfg")).isDir());
    QCOMPARE(autresFichiers(), QStringList());

    ConfigHorloge rec = avant();
    QCOMPARE(FichierConfig::lire(rec), FichierConfig::Lecture::Absent);
    QVERIFY(rec == avant());
}

QTEST_GUILESS_MAIN(TestFichier)
#include "test_fichier.moc"
