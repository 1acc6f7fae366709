// SPDX-License-Identifier: MIT
#include "app/LigneDeCommande.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Lets the enum be stored in a QTest data column and fetched back, which goes through Qt's
// metatype system.
Q_DECLARE_METATYPE(LigneDeCommande::Action)

class TestLigneDeCommande : public QObject
{
    Q_OBJECT
private slots:
    void lecture_data();
    void lecture();
    void dossier_data();
    void dossier();
    void entreeCreeLesNiveauxManquants();
    void entreeDansUnDossierExistant();
    void entreeRefuseeGardeLeDossierCourant();
};

void TestLigneDeCommande::lecture_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<LigneDeCommande::Action>("action");
    QTest::addColumn<bool>("dossierConfig");
    QTest::addColumn<QString>("dansLeTexte"); // a piece of the printed text
    using L = LigneDeCommande;
    // Adds one row. The program name goes in front, as in argv, so that the rows below list just
    // what follows it.
    const auto ligne = [](const char *nom, const QStringList &args, L::Action action,
                          bool dossier = false, const char *texte = "") {
        // The expected texts hold « and », which are not ASCII, so the bytes have to be decoded as
        // UTF-8.
        QTest::newRow(nom) << (QStringList{QStringLiteral("horloge-orvo")} + args) << action
                           << dossier << QString::fromUtf8(texte);
    };
    ligne("no option starts in the current directory", {}, L::Demarrer);
    ligne("settings folder", {"--dossier-config"}, L::Demarrer, true);
    ligne("long help", {"--help"}, L::Aide, false, "--dossier-config");
    ligne("short help", {"-h"}, L::Aide, false, "-v, --version");
    // The folder flag is expected false although the option was given: a run that prints help must
    // not also ask for the folder.
    ligne("help wins over the folder", {"--dossier-config", "--help"}, L::Aide);
    ligne("long version", {"--version"}, L::Version, false, "Horloge Orvo " ORVO_VERSION "\n");
    ligne("short version", {"-v"}, L::Version, false, ORVO_VERSION);
    ligne("unknown long option", {"--reveil"}, L::Erreur, false, "option inconnue « --reveil »");
    ligne("unknown short option", {"-x"}, L::Erreur, false, "« -x »");
    ligne("unknown option as typed with one dash", {"-reveil"}, L::Erreur, false, "« -reveil »");
    // The argument is looked up whole, so -hv is one unknown option and not -h followed by -v.
    ligne("short options are not bundled", {"-hv"}, L::Erreur, false, "« -hv »");
    // A valid --help in front does not hide the mistake behind it.
    ligne("unknown option after a good one", {"--help", "--reveil"}, L::Erreur, false, "--reveil");
    // The closing guillemet right after the name proves that the quoted part stops before
    // "=07:30".
    ligne("value of an unknown option is not echoed", {"--reveil=07:30"}, L::Erreur, false,
          "« --reveil »");
    ligne("a flag takes no value", {"--dossier-config=/tmp"}, L::Erreur, false, "--dossier-config");
    ligne("an argument that is no option", {"config.cfg"}, L::Erreur, false,
          "argument inattendu « config.cfg »");
    // After "--" even a known option name is a plain argument, so this is refused like config.cfg
    // above instead of printing the help.
    ligne("argument after the end of options", {"--", "--help"}, L::Erreur, false, "« --help »");
    // The value is a separate argument and must be consumed with its option; otherwise "offscreen"
    // would be refused as an unexpected argument.
    ligne("toolkit option with its value", {"-platform", "offscreen"}, L::Demarrer);
    // Here the value is attached with "=", so the next argument must still be read as an option of
    // the program.
    ligne("toolkit option with two dashes", {"--display=:1", "--dossier-config"}, L::Demarrer,
          true);
    ligne("toolkit option without a value", {"-reverse"}, L::Demarrer);
    // The list ends where the value should be, which is an error, unlike -reverse, which needs
    // none.
    ligne("toolkit option missing its value", {"-style"}, L::Erreur, false, "-style");
}

void TestLigneDeCommande::lecture()
{
    QFETCH(QStringList, arguments);
    QFETCH(LigneDeCommande::Action, action);
    QFETCH(bool, dossierConfig);
    QFETCH(QString, dansLeTexte);
    const LigneDeCommande ligne = lireLigneDeCommande(arguments);
    QCOMPARE(ligne.action, action);
    QCOMPARE(ligne.dossierConfig, dossierConfig);
    QVERIFY2(ligne.texte.contains(dansLeTexte), qPrintable(ligne.texte));
    if (action == LigneDeCommande::Erreur) {
        // An error is one line with no line break, not even at its end, and opens with the
        // program's name.
        QVERIFY2(!ligne.texte.contains(QLatin1Char('\n')), qPrintable(ligne.texte));
        QVERIFY(ligne.texte.startsWith(QLatin1String("horloge-orvo: ")));
    }
    // Text is for the runs that print something; a normal start must leave it empty.
    if (action == LigneDeCommande::Demarrer)
        QVERIFY(ligne.texte.isEmpty());
}

void TestLigneDeCommande::dossier_data()
{
    // The variable's value and the home folder are both passed in as arguments, so the rows need
    // not touch the real environment.
    QTest::addColumn<QString>("xdg");
    QTest::addColumn<QString>("maison");
    QTest::addColumn<QString>("dossier");
    QTest::newRow("variable unset") << QString() << "/home/ana"
                                    << "/home/ana/.config/horloge-orvo";
    QTest::newRow("variable set") << "/srv/reglages"
                                  << "/home/ana"
                                  << "/srv/reglages/horloge-orvo";
    // Joining must not double the slash: the result is the same as in the row above.
    QTest::newRow("trailing slash") << "/srv/reglages/"
                                    << "/home/ana"
                                    << "/srv/reglages/horloge-orvo";
    // Only an absolute path counts. A relative one falls back to .config in the home folder, as if
    // the variable were unset.
    QTest::newRow("relative variable is ignored") << "reglages"
                                                  << "/home/ana"
                                                  << "/home/ana/.config/horloge-orvo";
    QTest::newRow("dot-relative variable is ignored") << "./reglages"
                                                      << "/home/ana"
                                                      << "/home/ana/.config/horloge-orvo";
    QTest::newRow("home with spaces and quotes") << QString() << "/home/a b'c"
                                                 << "/home/a b'c/.config/horloge-orvo";
}

void TestLigneDeCommande::dossier()
{
    QFETCH(QString, xdg);
    QFETCH(QString, maison);
    QFETCH(QString, dossier);
    QCOMPARE(dossierConfiguration(xdg, maison), dossier);
}

namespace {
// Restores the test's current directory whatever a test did with it.
struct DossierCourantGarde
{
    // Read when the guard is constructed, so the guard must be declared before the test calls
    // entrerDans.
    QString avant = QDir::currentPath();
    ~DossierCourantGarde() { QDir::setCurrent(avant); }
};
} // namespace

void TestLigneDeCommande::entreeCreeLesNiveauxManquants()
{
    // The current directory belongs to the whole process; without the guard the next test would
    // start in a temporary folder that has been deleted.
    DossierCourantGarde garde;
    QTemporaryDir racine;
    const QString cible = racine.filePath(QStringLiteral(".config/horloge-orvo"));
    // An empty optional means success; a failure carries its message. Both .config and
    // horloge-orvo are missing here, so two levels have to be made.
    QCOMPARE(entrerDans(cible), std::nullopt);
    // The temporary path may go through a symbolic link while currentPath() may give the resolved
    // one, hence the canonical form.
    QCOMPARE(QDir::currentPath(), QDir(cible).canonicalPath());
    const auto prive = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // The level in between is checked as well as the last one: each folder created must be closed
    // to group and others.
    for (const QString &niveau : {racine.filePath(QStringLiteral(".config")), cible}) {
        // Qt reports the current user's rights in the User bits besides the Owner ones. They are
        // masked out so that what remains, owner, group and others, can be compared with mode
        // 0700.
        const auto droits =
            QFile::permissions(niveau) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        QCOMPARE(droits, prive);
    }
}

void TestLigneDeCommande::entreeDansUnDossierExistant()
{
    DossierCourantGarde garde;
    QTemporaryDir racine;
    QVERIFY(QDir(racine.path()).mkdir(QStringLiteral("horloge-orvo")));
    const QString cible = racine.filePath(QStringLiteral("horloge-orvo"));
    QFile ancien(QDir(cible).filePath(QStringLiteral("config.cfg")));
    QVERIFY(ancien.open(QIODevice::WriteOnly));
    ancien.close();
    // Taken before the call: entering a folder that already exists must not tighten or change its
    // permissions.
    const auto droits = QFile::permissions(cible);
    QCOMPARE(entrerDans(cible), std::nullopt);
    QCOMPARE(QDir::currentPath(), QDir(cible).canonicalPath());
    QCOMPARE(QFile::permissions(cible), droits);
    // The relative name resolves only if the process really is in the folder, and shows that the
    // file already there was kept.
    QVERIFY(QFile::exists(QStringLiteral("config.cfg")));
}

void TestLigneDeCommande::entreeRefuseeGardeLeDossierCourant()
{
    DossierCourantGarde garde;
    QTemporaryDir racine;
    // A file where the folder should be: nothing can be created beneath it.
    QFile bouchon(racine.filePath(QStringLiteral(".config")));
    QVERIFY(bouchon.open(QIODevice::WriteOnly));
    bouchon.close();
    const QString avant = QDir::currentPath();
    const auto echec = entrerDans(racine.filePath(QStringLiteral(".config/horloge-orvo")));
    QVERIFY(echec.has_value());
    // The message must name the path at fault; the reason given as second argument prints the
    // message itself if it does not.
    QVERIFY2(echec->contains(QLatin1String(".config")), qPrintable(*echec));
    // A refused entry must not leave the process halfway, in the parent folder for instance.
    QCOMPARE(QDir::currentPath(), avant);
}

QTEST_GUILESS_MAIN(TestLigneDeCommande)
#include "test_ligne_de_commande.moc"
