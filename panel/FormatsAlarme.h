// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

/// The number formats that turn the alarm boxes' texts into the stored hour and minute and into
/// the alarm time. A text counts as a number only when it is made of the digits 0 to 9 alone (at
/// least one); any other text, the empty one included, passes unchanged.
namespace FormatsAlarme {

/// "00": the number with at least two digits, zeros on the left ("7" gives "07").
QString format00(const QString &texte);

/// "00:00": the number with at least four digits, zeros on the left, and a colon before the last
/// two ("730" gives "07:30", "7" gives "00:07").
QString format00h00(const QString &texte);

/// The whole-number value of a stored hour or minute, for its spin; nothing when the text is not
/// a number or is too long to be one a spin could take.
std::optional<int> valeurEntiere(const QString &texte);

/// Whether a box of the alarm editor may hold `texte` after a keystroke: empty, one digit, or two
/// digits making a number from 0 to `maximum` (23 for the hour, 59 for the minute). Anything else
/// would make an alarm time that never rings.
bool saisieAdmise(const QString &texte, int maximum);

} // namespace FormatsAlarme
