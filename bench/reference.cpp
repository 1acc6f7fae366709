// SPDX-License-Identifier: MIT
// The plainest Qt clock, measured beside the program: a tool window holding a label in Arial
// 48 (Liberation Sans here), its text set from a 1000 ms timer.
// Usage: reference-qt [POINTS] [--sans-secondes]
#include <QApplication>
#include <QLabel>
#include <QTime>
#include <QTimer>

#include <cstring>

namespace {
/// A tool window does not end the application when it closes: this one does.
class Cadran : public QLabel
{
public:
    Cadran() : QLabel(nullptr, Qt::Tool) {}

protected:
    void closeEvent(QCloseEvent *) override { QCoreApplication::quit(); }
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    double points = 48;
    QString format = QStringLiteral("HH:mm:ss");
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sans-secondes") == 0)
            format = QStringLiteral("HH:mm");
        else if (const double valeur = std::atof(argv[i]); valeur > 0)
            points = valeur;
    }

    Cadran cadran;
    cadran.setWindowTitle(QStringLiteral("Reference"));
    QFont police(QStringLiteral("Arial"));
    police.setPointSizeF(points);
    cadran.setFont(police);
    const auto afficher = [&] { cadran.setText(QTime::currentTime().toString(format)); };
    afficher();

    QTimer minuterie;
    QObject::connect(&minuterie, &QTimer::timeout, &cadran, afficher);
    minuterie.start(1000);
    cadran.show();
    return QApplication::exec();
}
