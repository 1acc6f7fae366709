// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class Formulaires;
class QLabel;
class QPushButton;

/// The red alarm notice, above every other window until its OK is pressed.
class FormAlarme : public QWidget
{
    Q_OBJECT
public:
    explicit FormAlarme(Formulaires &formulaires);

    /// The window's Load: into the topmost band, then the time of loading in the title.
    void Form_Load();

    QLabel *Label1;
    QPushButton *Command1;

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    void Command1_Click();

    Formulaires &formulaires_;
};
